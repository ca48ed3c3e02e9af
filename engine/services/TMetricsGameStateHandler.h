#pragma once
// The play-metrics game-state handler. The game declares what to record with
// a small script of state writes: "begin-session", "begin-status" and
// "begin-elapsed(N)" open a block, "add-state", "add-timer" and "add-value"
// append values, a key beginning "end-" closes it. Status blocks are written
// when closed, elapsed blocks once the total play time reaches minute N
// (marks that earlier runs passed are skipped), session blocks at shutdown.
// Every other key feeds the recorder's value table and its timer of that
// name. "elapsed-time<sep>NAME" reads a timer. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/services/TGameStateHandler.h"
#include "engine/services/TMetricsRecorder.h"

class TMetricsGameStateHandler : public TGameStateHandler {
public:
    ~TMetricsGameStateHandler() override;

    bool SetState(const char* key, const char* value) override;
    const char* GetState(const char* key, const char* currentValue) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QuerySuspendGame() override;
    // Writes every session block, in name order.
    void Shutdown() override;
    // Writes one block as one record.
    virtual void WriteBlock(TStatusBlock& block, TMetricsRecorder& recorder) = 0;

    // One script line; true when it was a directive (consumed).
    bool ProcessLine(const std::string& key, const std::string& value);
    void WriteDueElapsedBlocks();
    // Appends an error record "TPrevellaHandlerError" with the message.
    void ReportError(const std::string& message);

    enum State { kOutside = 0, kInSession = 1, kInStatus = 2, kInElapsed = 3, kSkipping = 4 };
    int GetParserState() const { return mParserState; }
    bool IsReady() const { return mReady; }
    size_t GetElapsedBlockCount() const { return mElapsedBlocks.size(); }
    TMetricsRecorder& GetRecorder() { return mRecorder; }

protected:
    TMetricsGameStateHandler() = default;

private:
    bool ProcessBlockOpener(const std::string& key, const std::string& value);
    bool ProcessBlock(const std::string& key, const std::string& value);
    bool SkipBlockLine(const std::string& key);

    TMetricsRecorder mRecorder;
    int mParserState = kOutside;
    bool mReady = false;
    // Where "add-" lines go: the open status block (owned below), an entry of
    // one of the tables, the placeholder while skipping; null outside a
    // block and after a refused elapsed opener.
    TStatusBlock* mCurrent = nullptr;
    std::unique_ptr<TStatusBlock> mStatusBlock;
    std::map<std::string, TStatusBlock> mSessionBlocks;
    std::map<int, TStatusBlock> mElapsedBlocks;
    TStatusBlock mPlaceholder;
};

// Writes blocks as records of the metrics file ("prevella" setting).
class TPrevellaHandler : public TMetricsGameStateHandler {
public:
    static TPrevellaHandler* Create();
    ~TPrevellaHandler() override;
    void WriteBlock(TStatusBlock& block, TMetricsRecorder& recorder) override;
};

// The same, made under the "postmetrics" setting, whose exit statistics
// upload then sends the file.
class TPostMetricsHandler : public TPrevellaHandler {
public:
    static TPostMetricsHandler* Create();
    ~TPostMetricsHandler() override;
};

// The metrics handler the settings ask for ("prevella", else "postmetrics"),
// or null.
TMetricsGameStateHandler* CreateMetricsHandler();
