// The system report of the play metrics: the renderer's capabilities
// ("DxInfo") and 30 elements of the diagnostic report "user:dxdiag.xml"
// ("DxDiagNames", "DxDiag"). The diagnostic report is written by the
// program itself, once per user folder, from /proc, SDL and the OpenGL
// renderer.
#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TPlatformData.h"
#include "engine/services/TMetricsRecorder.h"

namespace {

struct Element {
    const char* group;  // path below "DxDiag", '/'-separated
    const char* name;
};

const Element kElements[30] = {
    {"SystemInformation", "MachineName"},
    {"SystemInformation", "OperatingSystem"},
    {"SystemInformation", "Language"},
    {"SystemInformation", "PageFile"},
    {"SystemInformation", "Processor"},
    {"SystemInformation", "Memory"},
    {"SystemInformation", "DirectXVersion"},
    {"SystemInformation", "Processor"},
    {"DisplayDevices/DisplayDevice", "CardName"},
    {"DisplayDevices/DisplayDevice", "Manufacturer"},
    {"DisplayDevices/DisplayDevice", "ChipType"},
    {"DisplayDevices/DisplayDevice", "DACType"},
    {"DisplayDevices/DisplayDevice", "DeviceKey"},
    {"DisplayDevices/DisplayDevice", "DisplayMemory"},
    {"DisplayDevices/DisplayDevice", "CurrentMode"},
    {"DisplayDevices/DisplayDevice", "MonitorMaxRes"},
    {"DisplayDevices/DisplayDevice", "DriverVersion"},
    {"DisplayDevices/DisplayDevice", "DriverDate"},
    {"DisplayDevices/DisplayDevice", "DriverSize"},
    {"DisplayDevices/DisplayDevice", "DDIVersion"},
    {"DisplayDevices/DisplayDevice", "DeviceIdentifier"},
    {"DisplayDevices/DisplayDevice", "VendorID"},
    {"DisplayDevices/DisplayDevice", "DeviceID"},
    {"DisplayDevices/DisplayDevice", "RevisionID"},
    {"DirectSound/SoundDevices/SoundDevice", "Description"},
    {"DirectSound/SoundDevices/SoundDevice", "HardwareID"},
    {"DirectSound/SoundDevices/SoundDevice", "DriverDate"},
    {"DirectSound/SoundDevices/SoundDevice", "DriverSize"},
    {"DirectSound/SoundDevices/SoundDevice", "DriverProvider"},
    {"DirectSound/SoundDevices/SoundDevice", "PrimaryBuffers"},
};

const char kNone[] = "none";

// The renderer's device, when the display back end has one.
dx::IDirect3DDevice7* Device() {
    TPlatformData* data = TPlatformData::Get();
    TDXContext* context = data ? data->GetContext() : nullptr;
    return context ? context->GetDevice() : nullptr;
}

dx::IDirectDraw7* DirectDraw() {
    TPlatformData* data = TPlatformData::Get();
    TDXContext* context = data ? data->GetContext() : nullptr;
    return context ? context->GetDirectDraw() : nullptr;
}

std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string ReadLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// The value of "Key: value" lines (/proc/meminfo, /proc/cpuinfo), or "".
std::string ProcField(const char* path, const char* key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon != std::string::npos && Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return std::string();
}

int ProcessorCount() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        if (line.compare(0, 9, "processor") == 0) ++count;
    return count;
}

long MegaBytes(const std::string& kbField) { return std::atol(kbField.c_str()) / 1024; }

std::string OsText() {
    std::string name;
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 12, "PRETTY_NAME=") == 0) {
            name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        }
    }
    struct utsname u {};
    if (uname(&u) == 0) name += (name.empty() ? "" : " ") + std::string(u.sysname) + " " + u.release;
    return name.empty() ? kNone : name;
}

std::string Or(const std::string& text) { return text.empty() ? kNone : text; }

std::string Hex4(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
    return text;
}

// The PCI identity of the first display card, "" when the system has none.
std::string DrmField(const char* field) {
    for (int card = 0; card < 8; ++card) {
        std::string path = "/sys/class/drm/card" + std::to_string(card) + "/device/" + field;
        std::string text = ReadLine(path.c_str());
        if (!text.empty()) return text;
    }
    return std::string();
}

std::string DrmHex(const char* field) {
    std::string text = DrmField(field);
    return text.empty() ? kNone : Hex4(unsigned(std::strtoul(text.c_str(), nullptr, 16)));
}

// The maker of a PCI vendor id ("0x8086"), "none" when unknown.
std::string VendorName(const std::string& id) {
    static const struct {
        unsigned id;
        const char* name;
    } kVendors[] = {{0x8086, "Intel"},  {0x10DE, "NVIDIA"}, {0x1002, "AMD"},       {0x1AF4, "Red Hat (virtio)"},
                    {0x15AD, "VMware"}, {0x1234, "QEMU"},   {0x80EE, "VirtualBox"}};
    if (id.empty()) return kNone;
    unsigned value = unsigned(std::strtoul(id.c_str(), nullptr, 16));
    for (const auto& v : kVendors)
        if (v.id == value) return v.name;
    return kNone;
}

std::string Escape(const std::string& text) { return EscapeXml(text.data(), text.size()); }

void Add(std::ostringstream& out, const char* indent, const char* name, const std::string& value) {
    out << indent << "<" << name << ">" << Escape(value) << "</" << name << ">\n";
}

TXmlNode* FindPath(TXmlNode* node, const char* path) {
    std::string rest = path;
    while (node && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string part = rest.substr(0, slash);
        node = node->FindChild(part.c_str());
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return node;
}

TDiagnosticRows RowsFromTree(TXmlNode& document) {
    TDiagnosticRows rows;
    if (!document.HasChildren()) return rows;
    TXmlNode* root = document.FindChild("DxDiag");
    for (const Element& e : kElements) {
        TXmlNode* group = root ? FindPath(root, e.group) : nullptr;
        TXmlNode* element = group ? group->FindChild(e.name) : nullptr;
        if (element) {
            rows.names.push_back(element->GetName().CStr());
            rows.values.push_back(element->GetText().CStr());
        } else {
            rows.values.push_back(kNone);
        }
    }
    return rows;
}

}  // namespace

std::vector<std::string> RendererInfoValues() {
    dx::IDirect3DDevice7* device = Device();
    if (!device) return {"OpenGL renderer not available"};
    dx::D3DDEVICEDESC7 caps{};
    device->GetCaps(&caps);
    char text[6][64];
    std::snprintf(text[0], sizeof text[0], "Max Texture Size %dx%d", int(caps.dwMaxTextureWidth),
                  int(caps.dwMaxTextureHeight));
    // The fixed-function renderer runs no shaders: versions 0.
    std::snprintf(text[1], sizeof text[1], "Pixel/Vertex %x/%x", 0u, 0u);
    std::snprintf(text[2], sizeof text[2], "MaxSimultaneousTextures %d", int(caps.wMaxSimultaneousTextures));
    // The renderer states no primitive limit of its own.
    std::snprintf(text[3], sizeof text[3], "MaxPrimitiveCount %d", 0);
    std::snprintf(text[4], sizeof text[4], "StretchRectFilterCaps %x", unsigned(caps.dpcTriCaps.dwTextureFilterCaps));
    std::snprintf(text[5], sizeof text[5], "TextureAddressCaps  %x", unsigned(caps.dpcTriCaps.dwTextureAddressCaps));
    return std::vector<std::string>(text, text + 6);
}

std::string BuildDiagnosticReport() {
    // System.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang) lang = std::getenv("LANG");
    std::string memTotal = ProcField("/proc/meminfo", "MemTotal");
    std::string swapTotal = ProcField("/proc/meminfo", "SwapTotal");
    std::string swapFree = ProcField("/proc/meminfo", "SwapFree");
    std::string model = ProcField("/proc/cpuinfo", "model name");
    int cpus = ProcessorCount();
    std::string processor =
        model.empty() ? std::string() : model + (cpus > 1 ? " (" + std::to_string(cpus) + " CPUs)" : "");

    // Display: the renderer's identity and the display modes from SDL.
    std::string card, driverVersion, videoMemory;
    if (dx::IDirectDraw7* ddraw = DirectDraw()) {
        dx::DDDEVICEIDENTIFIER2 id{};
        if (ddraw->GetDeviceIdentifier(&id, 0) == 0) {
            card = id.szDescription;
            if (id.liDriverVersion)
                driverVersion = "OpenGL " + std::to_string(int(id.liDriverVersion >> 32)) + "." +
                                std::to_string(int(id.liDriverVersion & 0xFFFFFFFF));
        }
        dx::DDCAPS caps{};
        caps.dwSize = sizeof caps;
        if (ddraw->GetCaps(&caps, nullptr) == 0 && caps.dwVidMemTotal)
            videoMemory = std::to_string(caps.dwVidMemTotal / (1024 * 1024)) + " MB";
    }
    std::string currentMode, maxRes;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            currentMode = std::to_string(mode.w) + " x " + std::to_string(mode.h) + " (" +
                          std::to_string(SDL_BITSPERPIXEL(mode.format)) + " bit)";
            if (mode.refresh_rate > 0) currentMode += " (" + std::to_string(mode.refresh_rate) + "Hz)";
        }
        // The display's modes come largest first.
        if (SDL_GetDisplayMode(0, 0, &mode) == 0) maxRes = std::to_string(mode.w) + "," + std::to_string(mode.h);
    }
    // Sound: the SDL audio driver and its first output device.
    std::string soundDevice, soundDriver;
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        if (const char* driver = SDL_GetCurrentAudioDriver()) soundDriver = driver;
        if (SDL_GetNumAudioDevices(0) > 0) {
            if (const char* name = SDL_GetAudioDeviceName(0, 0)) soundDevice = name;
        }
        if (soundDevice.empty()) soundDevice = soundDriver;
    }

    std::ostringstream out;
    out << "<DxDiag>\n<SystemInformation>\n";
    const char* in1 = "  ";
    Add(out, in1, "MachineName", Or(host));
    Add(out, in1, "OperatingSystem", OsText());
    Add(out, in1, "Language", Or(lang ? lang : ""));
    Add(out, in1, "PageFile",
        swapTotal.empty() ? std::string(kNone)
                          : std::to_string(MegaBytes(swapTotal) - MegaBytes(swapFree)) + "MB used, " +
                                std::to_string(MegaBytes(swapFree)) + "MB available");
    Add(out, in1, "Processor", Or(processor));
    Add(out, in1, "Memory", memTotal.empty() ? std::string(kNone) : std::to_string(MegaBytes(memTotal)) + "MB RAM");
    Add(out, in1, "DirectXVersion", Or(driverVersion));
    out << "</SystemInformation>\n<DisplayDevices>\n<DisplayDevice>\n";
    Add(out, in1, "CardName", Or(card));
    Add(out, in1, "Manufacturer", VendorName(DrmField("vendor")));
    Add(out, in1, "ChipType", Or(card));
    Add(out, in1, "DACType", kNone);
    Add(out, in1, "DeviceKey", kNone);
    Add(out, in1, "DisplayMemory", Or(videoMemory));
    Add(out, in1, "CurrentMode", Or(currentMode));
    Add(out, in1, "MonitorMaxRes", Or(maxRes));
    Add(out, in1, "DriverVersion", Or(driverVersion));
    Add(out, in1, "DriverDate", kNone);
    Add(out, in1, "DriverSize", kNone);
    Add(out, in1, "DDIVersion", kNone);
    Add(out, in1, "DeviceIdentifier", kNone);
    Add(out, in1, "VendorID", DrmHex("vendor"));
    Add(out, in1, "DeviceID", DrmHex("device"));
    Add(out, in1, "RevisionID", DrmHex("revision"));
    out << "</DisplayDevice>\n</DisplayDevices>\n<DirectSound>\n<SoundDevices>\n<SoundDevice>\n";
    Add(out, in1, "Description", Or(soundDevice));
    Add(out, in1, "HardwareID", kNone);
    Add(out, in1, "DriverDate", kNone);
    Add(out, in1, "DriverSize", kNone);
    Add(out, in1, "DriverProvider", Or(soundDriver));
    Add(out, in1, "PrimaryBuffers", kNone);
    out << "</SoundDevice>\n</SoundDevices>\n</DirectSound>\n</DxDiag>\n";
    return out.str();
}

TDiagnosticRows ReadDiagnosticRows(const std::string& xml) {
    TXmlNode document;
    document.Parse(xml.data(), xml.size());
    return RowsFromTree(document);
}

void TMetricsRecorder::WriteSystemInfo() {
    if (GetUserFolder().empty()) return;
    WriteRow("DxInfo", RendererInfoValues());
    // The report beside the metrics file, in the user data folder: made now,
    // while the renderer and the sound device still run, when this folder
    // has none yet; kept for every later run.
    const std::string path = GetUserFolder() + "/dxdiag.xml";
    std::string xml;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        xml.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        xml = BuildDiagnosticReport();
        // A failed write is logged by the file layer; the rows still go out.
        // The report names this machine: the user's alone.
        NativeFileWriteReplace(path.c_str(), xml.data(), xml.size(), TFileAccess::kPrivate);
    }
    TDiagnosticRows rows = ReadDiagnosticRows(xml);
    WriteRow("DxDiagNames", rows.names);
    WriteRow("DxDiag", rows.values);
}
