#pragma once
// Play metrics: the blocks a metrics script declares (TStatusBlock) with
// their values, and the recorder every metrics handler holds: the latest
// value offered under each state key, a named timer per key, the play-time
// clock, and the writer of "metrics.txt" and "time.dat" in the user data
// folder. Main thread only.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TString.h"

class TMetricsRecorder;

// One value of a block; its text is computed when the block is written.
class TGameStateValue {
public:
    virtual ~TGameStateValue() = default;
    virtual std::string GetValue(const TMetricsRecorder& recorder) const = 0;
};

// The latest value offered under a state key ("" when none ever was).
class TStatusValue : public TGameStateValue {
public:
    explicit TStatusValue(std::string key) : mKey(std::move(key)) {}
    std::string GetValue(const TMetricsRecorder& recorder) const override;

private:
    std::string mKey;
};

// A timer's milliseconds in decimal ("0" for a timer never set).
class TElapsedTimeValue : public TGameStateValue {
public:
    explicit TElapsedTimeValue(std::string timer) : mTimer(std::move(timer)) {}
    std::string GetValue(const TMetricsRecorder& recorder) const override;

private:
    std::string mTimer;
};

// A fixed text.
class TConstValue : public TGameStateValue {
public:
    explicit TConstValue(std::string text) : mText(std::move(text)) {}
    std::string GetValue(const TMetricsRecorder&) const override { return mText; }

private:
    std::string mText;
};

// A named list of values, written as one record. Copies share the values.
class TStatusBlock {
public:
    explicit TStatusBlock(std::string name = std::string()) : mName(std::move(name)) {}
    virtual ~TStatusBlock() = default;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    void AddValue(std::shared_ptr<TGameStateValue> value) { mValues.push_back(std::move(value)); }
    size_t GetValueCount() const { return mValues.size(); }
    // Appends each value's text, in order.
    void AppendValues(const TMetricsRecorder& recorder, std::vector<std::string>& texts) const;

private:
    std::string mName;
    std::vector<std::shared_ptr<TGameStateValue>> mValues;
};

class TMetricsRecorder {
public:
    // Takes the start of the play time from the engine clock.
    TMetricsRecorder();
    // Appends the system report's rows first.
    ~TMetricsRecorder();
    TMetricsRecorder(const TMetricsRecorder&) = delete;
    TMetricsRecorder& operator=(const TMetricsRecorder&) = delete;

    // Engine time since construction; plus the earlier runs' play time.
    uint32_t GetSessionTime() const;
    uint32_t GetTotalTime() const;
    uint32_t GetEarlierTime() const { return mEarlierTime; }

    // The native user data folder: fixes the metrics and play-time paths.
    void SetUserDataDir(const std::string& folder);
    // Another metrics file name in the same folder ("/" is put in front
    // when missing). A name with a folder part or ".." is refused and logged.
    void SetOutputFile(const std::string& name);
    const std::string& GetMetricsPath() const { return mMetricsPath; }
    const std::string& GetTimePath() const { return mTimePath; }
    const std::string& GetUserFolder() const { return mUserFolder; }

    // "time.dat": the total play time, 4 bytes little-endian. A missing or
    // short file leaves the earlier time at 0. Saving replaces the file whole.
    void LoadElapsedTime();
    void SaveElapsedTime();

    // "The current date/time is: " and the local time as
    // "Sat Dec 02 18:29:07 2026" with its line feed.
    static std::string DateTimeLine();
    // Appends one record: name, ",", the date line, then ",field" per text,
    // then CR LF. Dropped when the file cannot be opened.
    void WriteRow(const std::string& name, const std::vector<std::string>& texts);

    // The timer protocol: "elapsed-time<sep>NAME" sets timer NAME to the
    // value's number; "0" stops a timer, "restart..." runs it from zero, any
    // other value starts or resumes it.
    void UpdateTimer(const std::string& key, const std::string& value);
    // The "elapsed-time<sep>NAME" answer: the timer, "%12d". The text stays
    // valid until the next answer.
    const char* GetState(const char* key);
    // A timer's milliseconds; false (and 0) when there is none.
    bool ReadTimer(const std::string& name, int32_t* ms) const;

    // The latest values offered under each key.
    std::map<std::string, std::string>& Values() { return mValues; }
    const std::map<std::string, std::string>& Values() const { return mValues; }

    // The rows "DxInfo", "DxDiagNames" and "DxDiag"; first writes the
    // diagnostic report "dxdiag.xml" when the folder has none yet.
    void WriteSystemInfo();

    // Wall clock for the date lines (tests fix it); null restores time().
    using TWallClock = time_t (*)();
    static void SetWallClock(TWallClock clock);

private:
    std::map<std::string, std::string> mValues;
    std::map<std::string, int32_t> mTimers;
    uint32_t mStartTime = 0;
    uint32_t mEarlierTime = 0;
    std::string mUserFolder;
    std::string mFileName = "/metrics.txt";
    std::string mMetricsPath;
    std::string mTimePath;
};

// One record as it is appended to the metrics file.
std::string FormatMetricsRecord(const std::string& name, const std::string& dateLine,
                                const std::vector<std::string>& texts);
// One field: quotes doubled; enclosed in quotes when the text holds a quote,
// a comma, CR or LF, or does not begin with a digit.
std::string FormatMetricsField(const std::string& text);

// The native path of the metrics file the last recorder wrote to (empty when
// none was set); the exit statistics upload sends that file.
std::string GetMetricsFilePath();
void SetMetricsFilePath(const std::string& path);

// The diagnostic report "dxdiag.xml" of this system, made from /proc, SDL and
// the OpenGL renderer, "none" where there is no answer.
std::string BuildDiagnosticReport();
// The rows of the report as written to the metrics file.
struct TDiagnosticRows {
    std::vector<std::string> names;
    std::vector<std::string> values;
};
// Reads the 30 report elements from the XML text ("none" and no name for a
// missing element or group).
TDiagnosticRows ReadDiagnosticRows(const std::string& xml);
// The six "DxInfo" values of the renderer, or the one message when there
// is no renderer.
std::vector<std::string> RendererInfoValues();
