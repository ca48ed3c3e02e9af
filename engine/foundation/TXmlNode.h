#pragma once
// The engine's XML tree, with a lenient reader and an indenting writer.
//
// The reader is not a validating parser: it splits the input into words,
// double-quoted strings and the characters "<", ">" and "=", makes a child
// for every opening tag, joins text pieces with single blanks and never
// fails. A document is an unnamed node whose children are the top-level
// elements (an XML declaration, a DOCTYPE and comments become children named
// "?xml", "!DOCTYPE" and "!--..."). Input may also be a "ZXML" block: the
// magic, u32 compressed size, u32 text size (little-endian), then a zlib
// stream.
//
// The writer puts each attribute on its own line, indents by four blanks per
// level, writes no declaration, and writes every byte below 0x20 or from 0x80
// up as a decimal character reference.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "engine/foundation/TString.h"

class TFile;

// A source of bytes for the reader.
class TGetChar {
public:
    virtual ~TGetChar();
    // Steps back one byte and returns the character; -1 when nothing can be
    // stepped back.
    virtual int UngetChar(int c) = 0;
    // The next byte, or -1 at the end.
    virtual int GetChar() = 0;
    virtual void Rewind() = 0;
};

// Reads an engine file (opened in mode 0).
class TGetCharFile : public TGetChar {
public:
    explicit TGetCharFile(const char* name);
    ~TGetCharFile() override;
    int UngetChar(int c) override;
    int GetChar() override;
    void Rewind() override;
    // Opens the file again by its name; false when it cannot be opened.
    bool Reopen();
    bool IsOpen() const { return mFile != nullptr; }
    TFile* GetFile() { return mFile; }

private:
    TString mName;
    TFile* mFile;
};

// Reads a byte buffer of a given length. A byte is returned as a signed
// value, so a byte 0xFF reads as -1 and ends the input.
class TGetCharString : public TGetChar {
public:
    TGetCharString(const char* data, size_t length, size_t position = 0);
    int UngetChar(int c) override;
    int GetChar() override;
    void Rewind() override;

private:
    const char* mData;
    size_t mLength;
    size_t mPosition;
};

class TXmlNode {
public:
    struct Attribute {
        TString name;
        TString value;
        bool quoted;
    };

    TXmlNode();
    explicit TXmlNode(const char* name);
    virtual ~TXmlNode();
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    // Called by the reader on the node it fills.
    virtual TXmlNode* BeginElement(TString name);
    virtual void EndElement(TString name);
    // Appends a piece of text, with one blank before it when the node has
    // text already; returns the new text length.
    virtual int AppendText(const char* text, int length);
    virtual void AppendAttribute(TString name, TString value, bool quoted);

    TString GetName() const { return mName; }
    TString GetText() const { return TString(mText.c_str()); }
    bool HasChildren() const { return !mChildren.empty(); }

    // Parses a terminated text into this node (adding to what it holds).
    void Parse(const char* text);
    // The same for a buffer of known length; a buffer beginning with "ZXML"
    // is a ZXML block, checked against its header. (A ZXML block holds zero
    // bytes, so it comes whole only through this form.)
    void Parse(const char* data, size_t length);
    // Parses an engine file, plain or ZXML, into this node. A file that
    // cannot be opened adds nothing.
    void LoadFile(const char* name);

    // The first child whose name equals name byte for byte, or null.
    TXmlNode* FindChild(const char* name);
    void ResetChildIterator();
    // The child at the iterator and its name, then advances; false after the
    // last child.
    bool NextChild(TString& name, TXmlNode*& child);

    // The value of the first attribute of that name (empty when there is
    // none); quoted, when given, is set only when one is found.
    void GetAttribute(TString& value, const char* name, bool* quoted = nullptr) const;
    TXmlNode* AddChild(const char* name);
    // Replaces the first attribute of that name or appends one; quoted.
    void SetAttribute(const char* name, const char* value);
    void SetAttributeInt(const char* name, int value);

    // The node and its subtree as XML text.
    TString ToString();

    const std::list<TXmlNode*>& Children() const { return mChildren; }
    const std::list<Attribute>& Attributes() const { return mAttributes; }

private:
    std::string mText;  // grows by appends while a document is read
    int mTextLength;
    int mSizeHint;
    TString mName;
    std::list<TXmlNode*> mChildren;
    std::list<TXmlNode*>::iterator mChildIterator;
    std::list<Attribute> mAttributes;
};

// Decodes the character references "&#N;" (the low 8 bits of N as one byte)
// and the five named entities; any other "&" stays. A reference that decodes
// to a zero byte is dropped. startsWithEntity tells whether the first byte
// of the result came from a reference.
std::string UnescapeXml(const char* text, size_t length, bool* startsWithEntity = nullptr);
// The writer's escaping: the five entities, and "&#N;" for every byte below
// 0x20 or from 0x80 up.
std::string EscapeXml(const char* text, size_t length);

// Limits of a ZXML block: text sizes above this are refused.
constexpr uint32_t kMaxZxmlTextSize = 64u * 1024 * 1024;
// True when data begins with the ZXML magic.
bool IsZxml(const char* data, size_t length);
// Decompresses a whole ZXML block into text. A header whose sizes do not fit
// the block or the limit, or a stream that does not decompress to exactly
// the declared size, is refused with a log line naming source.
bool DecodeZxml(const char* data, size_t length, std::string& text, const char* source);
