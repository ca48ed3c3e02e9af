/*
 * Reads and writes the XML tree declared in the header. Byte sources feed XmlReader: ReadToken
 * splits input into tokens, ParseTag turns each tag into calls on the node being filled, and
 * ParseContent keeps the open elements on an explicit stack. Parse and LoadFile pick plain or ZXML
 * input; ZXML is decompressed by DecodeZxml into a string that is then read like any buffer.
 * ToString walks the tree with its own stack and writes through XmlWriter, escaping with
 * EscapeXml, which UnescapeXml undoes on reading. Reading, writing and destroying a tree all run
 * without recursion.
 */
#include "engine/foundation/TXmlNode.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"

// ---------------------------------------------------------------------------
// Character sources

TGetChar::~TGetChar() = default;

// The file is opened at once; callers check IsOpen before reading, as LoadFile does.
TGetCharFile::TGetCharFile(const char* name) : mName(name), mFile(nullptr) { Reopen(); }

TGetCharFile::~TGetCharFile() { FileClose(mFile); }

bool TGetCharFile::Reopen() {
    FileClose(mFile);
    mFile = FileOpen(mName.CStr(), kFileReadBinary);
    return mFile != nullptr;
}

// Seeks one byte back so the next GetChar rereads that byte. c is not written to the file, so only
// the byte just read can come back. At the start of the file, or with no file open, nothing moves
// and -1 is returned.
int TGetCharFile::UngetChar(int c) {
    if (!mFile || FileTell(mFile) <= 0) return -1;
    FileSeek(mFile, -1, kSeekCurrent);
    return c;
}

int TGetCharFile::GetChar() { return FileGetc(mFile); }

void TGetCharFile::Rewind() { FileSeek(mFile, 0, kSeekStart); }

TGetCharString::TGetCharString(const char* data, size_t length, size_t position)
    : mData(data), mLength(length), mPosition(position) {}

// Only the position moves back; the byte reread is the one already in the buffer, whatever c is.
int TGetCharString::UngetChar(int c) {
    if (mPosition == 0) return -1;
    --mPosition;
    return c;
}

int TGetCharString::GetChar() {
    if (!mData || mPosition >= mLength) return -1;
    // Through the signed cast, bytes from 0x80 up arrive negative; the reader's Next maps them
    // back, so 0xC3 arrives as -61 and becomes 195.
    int c = static_cast<signed char>(mData[mPosition++]);
    if (c == -1) mPosition = mLength;  // a byte 0xFF ends the input
    return c;
}

void TGetCharString::Rewind() { mPosition = 0; }

// ---------------------------------------------------------------------------
// Escaping

namespace {

// The name includes the closing ';', and length counts it, so "amp;" has length 4.
struct NamedEntity {
    const char* name;  // without the "&"
    size_t length;
    char value;
};

constexpr NamedEntity kEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''},
};

// The decimal value of a character reference as the C library's atoi reads
// it, kept inside the int range.
int ReferenceValue(const char* begin, const char* end) {
    // Copied out so that strtol sees only the bytes before the ';'. Digits that are not decimal,
    // as in "&#x41;", read as 0.
    std::string digits(begin, end);
    errno = 0;
    long v = std::strtol(digits.c_str(), nullptr, 10);
    // Clamping keeps the low byte defined: "&#99999999999;" becomes INT_MAX, whose low 8 bits are
    // 0xFF.
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

std::string UnescapeXml(const char* text, size_t length, bool* startsWithEntity) {
    // Scans once, copying bytes and replacing each recognised reference. put records whether the
    // first output byte came from a reference, which the reader uses to tell a decoded '<' or '>'
    // from markup.
    std::string out;
    out.reserve(length);
    bool first = true;
    bool firstFromEntity = false;
    auto put = [&](char c, bool fromEntity) {
        if (first) firstFromEntity = fromEntity, first = false;
        out.push_back(c);
    };
    size_t i = 0;
    while (i < length) {
        if (text[i] == '&') {
            if (i + 1 < length && text[i + 1] == '#') {
                // Only "&#" followed somewhere by a ';' is a reference. Without a ';', the '&' is
                // copied as it stands and scanning goes on at the '#'.
                const void* semi = std::memchr(text + i + 2, ';', length - (i + 2));
                if (semi) {
                    const char* end = static_cast<const char*>(semi);
                    // Only the low 8 bits count: "&#65;" and "&#321;" both give 'A'.
                    char byte = static_cast<char>(ReferenceValue(text + i + 2, end) & 0xFF);
                    if (byte != 0) put(byte, true);  // text holds no zero byte
                    i = static_cast<size_t>(end - text) + 1;
                    continue;
                }
            } else {
                bool matched = false;
                for (const NamedEntity& e : kEntities) {
                    // The length test keeps memcmp inside the text, so "&am" at the very end is
                    // copied unchanged.
                    if (length - (i + 1) >= e.length && std::memcmp(text + i + 1, e.name, e.length) == 0) {
                        put(e.value, true);
                        i += 1 + e.length;
                        matched = true;
                        break;
                    }
                }
                if (matched) continue;
            }
        }
        put(text[i], false);
        ++i;
    }
    if (startsWithEntity) *startsWithEntity = firstFromEntity;
    return out;
}

std::string EscapeXml(const char* text, size_t length) {
    std::string out;
    // An eighth extra is reserved for the longer escapes; the string still grows if more are
    // needed.
    out.reserve(length + length / 8);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control bytes and every byte of a multi-byte UTF-8 sequence become decimal
                // references. A newline gives "&#10;" and 0xE9 gives "&#233;"; UnescapeXml turns
                // both back into the same byte.
                if (c < 0x20 || c >= 0x80) {
                    out += "&#";
                    out += std::to_string(c);
                    out += ';';
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// ZXML

bool IsZxml(const char* data, size_t length) { return data && length >= 4 && std::memcmp(data, "ZXML", 4) == 0; }

// The 12-byte header holds the magic, the compressed size and the text size. The stream must fit
// in the bytes after the header, the text size must stay within kMaxZxmlTextSize, and zlib must
// fill exactly the presized string.
bool DecodeZxml(const char* data, size_t length, std::string& text, const char* source) {
    text.clear();
    if (!source) source = "(text)";
    if (!IsZxml(data, length) || length < 12) {
        Log("ERROR: ZXML %s: the header is incomplete", source);
        return false;
    }
    uint32_t packed = ReadLE32(data + 4);
    uint32_t size = ReadLE32(data + 8);
    // length - 12 cannot wrap, because length was checked to be at least 12. With a length of 100
    // and a compressed size of 90, 90 exceeds the 88 bytes present and the block is refused.
    if (packed > length - 12) {
        Log("ERROR: ZXML %s: compressed size %u exceeds the %zu bytes present", source, packed, length - 12);
        return false;
    }
    if (size > kMaxZxmlTextSize) {
        Log("ERROR: ZXML %s: text size %u exceeds the limit of %u", source, size, kMaxZxmlTextSize);
        return false;
    }
    text.resize(size);
    uLongf produced = size;
    Bytef dummy = 0;  // zlib wants a buffer even for an empty text
    int rc = uncompress(size ? reinterpret_cast<Bytef*>(text.data()) : &dummy, &produced,
                        reinterpret_cast<const Bytef*>(data + 12), packed);
    if (rc != Z_OK || produced != size) {
        Log("ERROR: ZXML %s: the compressed stream is damaged (zlib %d, %lu of %u bytes)", source, rc,
            static_cast<unsigned long>(produced), size);
        text.clear();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reader

namespace {

// One token from ReadToken: the decoded text plus how it was read, which ParseTag needs to tell
// markup from data.
struct XmlToken {
    std::string text;
    bool quoted = false;
    bool entity = false;  // the first byte came from a character reference
    bool end = false;     // the input ended before a token began
};

// A zero byte counts as white space: text can hold none.
bool IsXmlSpace(int c) { return c == 0 || (c < 0x80 && std::isspace(c)); }

// Holds only the byte source; all parsing state lives in locals of ParseContent and ParseTag.
class XmlReader {
public:
    explicit XmlReader(TGetChar& in) : mIn(in) {}

    void ParseContent(TXmlNode* root);

private:
    // The next byte as 0 to 255, or -1 at the end.
    int Next() {
        int c = mIn.GetChar();
        // Sources may report bytes as signed values; mapping them to 0..255 makes the lead-byte
        // tests in TakeChar work.
        return c == -1 ? -1 : static_cast<unsigned char>(c);
    }

    // Appends one character: a lead byte of 0xC0 or above brings the rest of
    // its UTF-8 sequence with it.
    void TakeChar(int c, std::string& out) {
        out.push_back(static_cast<char>(c));
        if (c < 0xC0) return;
        // A lead byte below 0xE0 brings one more byte, below 0xF0 two, otherwise three. So 0xE2
        // takes the next two bytes without testing them for markup, and input that ends early
        // simply stops the sequence.
        int more = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        for (int k = 0; k < more; ++k) {
            int d = Next();
            if (d < 0) return;
            if (d != 0) out.push_back(static_cast<char>(d));
        }
    }

    void ReadToken(XmlToken& tok);
    TXmlNode* ParseTag(TXmlNode* node, bool& closing);

    TGetChar& mIn;
};

// Skips white space, then reads one token: a single '<', '>' or '='; a double-quoted string up to
// the next '"' (or the end) with the quotes removed; or a word running until white space or one of
// those three characters. The raw bytes are then unescaped.
void XmlReader::ReadToken(XmlToken& tok) {
    tok = XmlToken();
    int c;
    do {
        c = Next();
    } while (c >= 0 && IsXmlSpace(c));
    if (c < 0) {
        tok.end = true;
        return;
    }
    std::string raw;
    if (c == '<' || c == '>' || c == '=') {
        raw.push_back(static_cast<char>(c));
    } else if (c == '"') {
        tok.quoted = true;
        while ((c = Next()) >= 0 && c != '"')
            if (c != 0) TakeChar(c, raw);
    } else {
        TakeChar(c, raw);
        int stop = -1;
        while ((c = Next()) >= 0) {
            if (IsXmlSpace(c) || c == '<' || c == '>' || c == '=') {
                stop = c;
                // Put back so that '<', '>' or '=' becomes the next token; a blank would just be
                // skipped again.
                mIn.UngetChar(c);
                break;
            }
            TakeChar(c, raw);
        }
        // "a/" before ">" is the word "a" followed by the token "/".
        if (raw.size() >= 2 && raw.back() == '/' && stop == '>') {
            // This is a second step back after the '>' was put back. For <a/>, the next reads give
            // "/" and then ">".
            mIn.UngetChar('/');
            raw.pop_back();
        }
    }
    tok.text = UnescapeXml(raw.data(), raw.size(), &tok.entity);
}

// Called right after ParseContent has read '<'. A small state machine reads the name, then
// attribute names, '=' and values, up to '>'. It returns the new child when the element stays open
// for content. It returns null for a closing tag, a self-closing tag, a declaration, a DOCTYPE or
// a comment.
TXmlNode* XmlReader::ParseTag(TXmlNode* node, bool& closing) {
    enum { kName, kAttrName, kValue } state = kName;
    closing = false;
    TXmlNode* child = nullptr;
    bool closedAtOnce = false;
    std::string pending;
    XmlToken tok;
    for (;;) {
        ReadToken(tok);
        // An empty token ends the tag early, as at the end of input. Only an empty quoted value is
        // kept, so a="" still gives an attribute.
        if (tok.text.empty() && !(tok.quoted && state == kValue)) return child;
        // A token whose first byte came from a reference, such as "&gt;", is data even though it
        // reads as ">".
        bool markup = !tok.entity;
        if (markup && tok.text == ">") break;
        switch (state) {
            case kName:
                if (markup && tok.text[0] == '/') {
                    // The name is not compared with the open element; ParseContent pops whatever
                    // is on top.
                    node->EndElement(TString(tok.text.c_str() + 1));
                    closing = true;
                    // The rest of a closing tag is read and ignored.
                    do {
                        ReadToken(tok);
                    } while (!tok.end && !(tok.text == ">" && !tok.entity));
                    return nullptr;
                }
                child = node->BeginElement(TString(tok.text.c_str()));
                // These names never take content: the element is ended as soon as its '>' is read.
                closedAtOnce = tok.text == "?xml" || tok.text == "!DOCTYPE" || tok.text.compare(0, 3, "!--") == 0;
                state = kAttrName;
                break;
            case kAttrName:
                if (markup && tok.text == "=")
                    state = kValue;
                else
                    pending = tok.text;
                break;
            case kValue:
                if (child) child->AppendAttribute(TString(pending.c_str()), TString(tok.text.c_str()), tok.quoted);
                pending.clear();
                state = kAttrName;
                break;
        }
    }
    // The last lone word before '>' decides. In <br/> it is "/", and in <?xml ...?> it is "?", so
    // EndElement is called at once and nothing is pushed.
    bool selfClosing = !pending.empty() && (pending[0] == '/' || pending[0] == '?');
    if (selfClosing || closedAtOnce) {
        if (child) node->EndElement(child->GetName());
        return nullptr;
    }
    return child;
}

// Runs without recursion, so that deep nesting cannot exhaust the stack.
void XmlReader::ParseContent(TXmlNode* root) {
    // open holds the elements whose closing tag has not yet been seen, with root at the bottom.
    // Tags push and pop it; any other token becomes text of the top element.
    std::vector<TXmlNode*> open{root};
    XmlToken tok;
    while (!open.empty()) {
        ReadToken(tok);
        if (tok.end) return;
        TXmlNode* current = open.back();
        // Only a '<' that came from markup starts a tag; a '<' decoded from "&lt;" stays text.
        if (!tok.text.empty() && tok.text[0] == '<' && !tok.entity) {
            bool closing = false;
            TXmlNode* child = ParseTag(current, closing);
            if (closing)
                open.pop_back();  // a closing tag at the top ends the parse
            else if (child)
                open.push_back(child);
        } else {
            // Each token is appended on its own, so AppendText's blank joins them: "hello   world"
            // becomes "hello world", and a quoted string is stored without its quotes.
            current->AppendText(tok.text.data(), static_cast<int>(tok.text.size()));
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TXmlNode

TXmlNode::TXmlNode() : mTextLength(0), mSizeHint(4096), mChildIterator(mChildren.end()) {}

TXmlNode::TXmlNode(const char* name) : TXmlNode() { mName = name; }

TXmlNode::~TXmlNode() {
    // Deep trees are taken apart without recursion: each node's children are
    // moved out before it is deleted.
    std::vector<TXmlNode*> pending(mChildren.begin(), mChildren.end());
    mChildren.clear();
    while (!pending.empty()) {
        TXmlNode* node = pending.back();
        pending.pop_back();
        // Grandchildren move onto pending and each list is emptied before delete. The deleted
        // node's destructor therefore finds no children and does not recurse.
        pending.insert(pending.end(), node->mChildren.begin(), node->mChildren.end());
        node->mChildren.clear();
        delete node;
    }
}

// If an override returns null, ParseTag still reads the tag but stores no attributes and pushes
// nothing.
TXmlNode* TXmlNode::BeginElement(TString name) { return AddChild(name.CStr()); }

// Does nothing here; the reader pops its own stack either way.
void TXmlNode::EndElement(TString) {}

int TXmlNode::AppendText(const char* text, int length) {
    // A null text or negative length appends nothing, but a blank is still added when text exists.
    // Appending "a" and then "b" gives "a b".
    if (length < 0 || !text) length = 0;
    if (mTextLength != 0) mText.push_back(' ');
    mText.append(text, static_cast<size_t>(length));
    mTextLength = static_cast<int>(mText.size());
    return mTextLength;
}

void TXmlNode::AppendAttribute(TString name, TString value, bool quoted) {
    mAttributes.push_back(Attribute{name, value, quoted});
}

void TXmlNode::Parse(const char* text) {
    // A ZXML block holds zero bytes, so through this form it cannot be whole
    // and is refused by its size check; such blocks come through the sized form.
    if (text) Parse(text, std::strlen(text));
}

// A ZXML block that fails to decode is logged by DecodeZxml and adds nothing. Plain input is read
// straight from the caller's buffer.
void TXmlNode::Parse(const char* data, size_t length) {
    if (!data) return;
    if (IsZxml(data, length)) {
        std::string text;
        if (!DecodeZxml(data, length, text, "(text)")) return;
        TGetCharString in(text.data(), text.size());
        XmlReader(in).ParseContent(this);
        return;
    }
    TGetCharString in(data, length);
    XmlReader(in).ParseContent(this);
}

void TXmlNode::LoadFile(const char* name) {
    if (!name) return;
    TGetCharFile in(name);
    if (!in.IsOpen()) return;
    // Up to four bytes are read to test for the ZXML magic; a shorter file is read as plain text.
    char magic[4];
    int got = 0;
    for (; got < 4; ++got) {
        int c = in.GetChar();
        if (c < 0) break;
        magic[got] = static_cast<char>(c);
    }
    if (got == 4 && IsZxml(magic, 4)) {
        // Reopened so the whole block, header included, is read from byte 0 in one call. The file
        // size is bounded by the header plus kMaxZxmlTextSize.
        if (!in.Reopen()) return;
        int size = in.GetFile()->GetSize();
        if (size < 0 || static_cast<uint64_t>(size) > 12 + static_cast<uint64_t>(kMaxZxmlTextSize)) {
            Log("ERROR: ZXML %s: the file is too large", name);
            return;
        }
        std::string block(static_cast<size_t>(size), '\0');
        // The string is cut to the bytes actually read (zero on a read error), so a short read is
        // caught by DecodeZxml's size checks.
        block.resize(static_cast<size_t>(std::max(0, FileRead(in.GetFile(), block.data(), size))));
        std::string text;
        if (!DecodeZxml(block.data(), block.size(), text, name)) return;
        TGetCharString src(text.data(), text.size());
        XmlReader(src).ParseContent(this);
        return;
    }
    // Plain text is streamed from the file byte by byte rather than loaded whole.
    in.Rewind();
    XmlReader(in).ParseContent(this);
}

TXmlNode* TXmlNode::FindChild(const char* name) {
    if (!name) return nullptr;
    for (TXmlNode* child : mChildren)
        if (std::strcmp(child->mName.CStr(), name) == 0) return child;
    return nullptr;
}

// The constructor leaves the iterator at the end, so NextChild returns false until this is called.
void TXmlNode::ResetChildIterator() { mChildIterator = mChildren.begin(); }

bool TXmlNode::NextChild(TString& name, TXmlNode*& child) {
    if (mChildIterator == mChildren.end()) return false;
    child = *mChildIterator++;
    name = child->mName;
    return true;
}

void TXmlNode::GetAttribute(TString& value, const char* name, bool* quoted) const {
    // value is reset first, so a missing attribute or a null name leaves it empty, and *quoted
    // keeps its old value.
    value = TString();
    if (!name) return;
    for (const Attribute& a : mAttributes) {
        if (std::strcmp(a.name.CStr(), name) == 0) {
            value = a.value;
            if (quoted) *quoted = a.quoted;
            return;
        }
    }
}

TXmlNode* TXmlNode::AddChild(const char* name) {
    auto* child = new TXmlNode(name);
    mChildren.push_back(child);
    return child;
}

void TXmlNode::SetAttribute(const char* name, const char* value) {
    if (!name) return;
    for (Attribute& a : mAttributes) {
        if (std::strcmp(a.name.CStr(), name) == 0) {
            // Replacing marks the attribute quoted, even one that was read unquoted, so ToString
            // writes it in double quotes.
            a.value = value;
            a.quoted = true;
            return;
        }
    }
    mAttributes.push_back(Attribute{TString(name), TString(value), true});
}

// For example, -5 is stored as the quoted text "-5".
void TXmlNode::SetAttributeInt(const char* name, int value) { SetAttribute(name, TString::Format("%d", value).CStr()); }

// ---------------------------------------------------------------------------
// Writer

namespace {

// Appends to the caller's string. PutEscaped routes text through EscapeXml; the Put forms copy
// bytes as given.
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : mOut(out) {}

    void Put(const char* bytes, size_t count) { mOut.append(bytes, count); }
    void Put(const std::string& s) { mOut.append(s); }
    void Put(const char* s) { mOut.append(s); }
    void Indent(int d) { mOut.append(static_cast<size_t>(d), ' '); }
    void PutEscaped(const char* s, size_t length) { mOut.append(EscapeXml(s, length)); }
    void PutEscaped(const TString& s) { PutEscaped(s.CStr(), static_cast<size_t>(s.Length())); }

private:
    std::string& mOut;
};

}  // namespace

TString TXmlNode::ToString() {
    // The text is built in one buffer reserved at the size of the last write,
    // so that writing a document again needs no regrowth.
    std::string out;
    out.reserve(static_cast<size_t>(mSizeHint));
    XmlWriter w(out);

    // One frame per open element, holding its indent and the next child to write, so the walk
    // resumes there after a subtree closes.
    struct Frame {
        TXmlNode* node;
        int indent;
        std::list<TXmlNode*>::const_iterator next;
    };
    std::vector<Frame> stack;
    // Writes the start tag with each attribute on its own line four blanks deeper, then any text
    // on its own line at the tag's indent. It then pushes the frame; the closing tag comes when
    // that frame runs out of children.
    auto open = [&](TXmlNode* node, int d) {
        w.Indent(d);
        w.Put("<");
        w.Put(node->mName.CStr());
        for (const Attribute& a : node->mAttributes) {
            w.Put("\n");
            w.Indent(d + 4);
            w.PutEscaped(a.name);
            w.Put("=");
            if (a.quoted) w.Put("\"");
            w.PutEscaped(a.value);
            if (a.quoted) w.Put("\"");
        }
        w.Put(">\n");
        if (node->mTextLength != 0) {
            w.Indent(d);
            w.PutEscaped(node->mText.data(), node->mText.size());
            w.Put("\n");
        }
        stack.push_back(Frame{node, d, node->mChildren.begin()});
    };
    open(this, 0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next != top.node->mChildren.end()) {
            TXmlNode* child = *top.next++;
            // continue straight after open: pushing may move the stack's storage, so top must not
            // be used again.
            open(child, top.indent + 4);
            continue;
        }
        w.Indent(top.indent);
        w.Put("</");
        w.PutEscaped(top.node->mName);
        w.Put(">\n");
        stack.pop_back();
    }
    // The hint only grows, to one past the output size: 5000 bytes with a hint of 4096 raise it to
    // 5001.
    if (out.size() > static_cast<size_t>(mSizeHint)) mSizeHint = static_cast<int>(out.size()) + 1;
    return TString(out.c_str());
}
