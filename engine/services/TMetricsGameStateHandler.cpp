/*
 * Turns game-state writes into metrics rows through a small line protocol. The keys
 * "begin-status", "begin-session" and "begin-elapsed(N)" open a block, "add-state", "add-timer"
 * and "add-value" add a value to it, and any "end-" key closes it; mParserState and mCurrent track
 * the open block between writes. A status block is written when it ends, session blocks at
 * Shutdown, and elapsed blocks once total play time reaches their minute mark, which is checked on
 * every call into the handler. Other keys update the recorder's timers and values and pass on to
 * later handlers.
 */
#include "engine/services/TMetricsGameStateHandler.h"

#include <cstring>
#include <vector>

#include "engine/foundation/TSettings.h"
#include "engine/services/TGameState.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Keys that are lines of the block script inside a block.
bool IsDirective(const std::string& key) {
    return StartsWith(key, "end-") || StartsWith(key, "begin-") || key == "add-state" || key == "add-timer" ||
           key == "add-value";
}

}  // namespace

TMetricsGameStateHandler::~TMetricsGameStateHandler() {
    // The concrete handler's destructor wrote the due blocks a moment ago
    // (WriteBlock is not reachable from here); the play time is saved again.
    mRecorder.SaveElapsedTime();
}

bool TMetricsGameStateHandler::SetState(const char* key, const char* value) {
    // Every entry point first writes the due elapsed blocks, so each goes out with the first state
    // call after the minute it is due.
    WriteDueElapsedBlocks();
    const std::string k = key ? key : "";
    const std::string v = value ? value : "";
    // The empty key marks a consumed line.
    if (k.empty() || ProcessLine(k, v)) return true;
    // Block lines have already returned true above, so later handlers never see them, although the
    // store has kept them. "commondatadir" passes on without being recorded.
    if (k == "commondatadir") return false;
    // Once the recorder knows where to write, its saved play time is loaded, and mReady lets
    // elapsed blocks be written.
    if (k == "userdatadir") {
        mRecorder.SetUserDataDir(v);
        mRecorder.LoadElapsedTime();
        mReady = true;
        return false;
    }
    if (k == "outputfile") {
        mRecorder.SetOutputFile(v);
        mRecorder.LoadElapsedTime();
        mReady = true;
        return false;
    }
    mRecorder.UpdateTimer(k, v);
    mRecorder.Values()[k] = v;
    return false;
}

const char* TMetricsGameStateHandler::GetState(const char* key, const char* currentValue) {
    WriteDueElapsedBlocks();
    // 12 is the length of "elapsed-time", so that key and every key starting with it are answered
    // by the recorder.
    if (key && std::strncmp(key, "elapsed-time", 12) == 0) return mRecorder.GetState(key);
    return currentValue;
}

bool TMetricsGameStateHandler::QueryRestartMode() {
    WriteDueElapsedBlocks();
    return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu() {
    WriteDueElapsedBlocks();
    return false;
}

bool TMetricsGameStateHandler::QueryMuteGame() {
    WriteDueElapsedBlocks();
    return false;
}

bool TMetricsGameStateHandler::QuerySuspendGame() {
    WriteDueElapsedBlocks();
    return false;
}

void TMetricsGameStateHandler::Shutdown() {
    // Elapsed blocks that are not yet due are not written here.
    for (auto& entry : mSessionBlocks) WriteBlock(entry.second, mRecorder);
    TGameStateHandler::Shutdown();
}

bool TMetricsGameStateHandler::ProcessLine(const std::string& key, const std::string& value) {
    switch (mParserState) {
        case kOutside:
            return ProcessBlockOpener(key, value);
        case kSkipping:
            return SkipBlockLine(key);
        default:
            return ProcessBlock(key, value);
    }
}

bool TMetricsGameStateHandler::ProcessBlockOpener(const std::string& key, const std::string& value) {
    if (key == "begin-status") {
        mParserState = kInStatus;
        mStatusBlock = std::make_unique<TStatusBlock>(value);
        mCurrent = mStatusBlock.get();
        return true;
    }
    if (key == "begin-session") {
        mParserState = kInSession;
        // Reopening a session name reuses its block, so its values accumulate.
        mCurrent = &mSessionBlocks[value];
        mCurrent->SetName(value);
        return true;
    }
    if (StartsWith(key, "begin-elapsed")) {
        mParserState = kInElapsed;
        // The mark follows "begin-elapsed" and one separator: "begin-elapsed(15)".
        const int mark = key.size() >= 15 ? StateTextToInt(key.c_str() + 14) : 0;
        if (mark == 0) {
            ReportError("Incorrect time value in: " + key);
            mCurrent = nullptr;
            return true;
        }
        // Marks already passed in earlier runs are skipped: 1,000,000 ms of earlier time is 16
        // minutes, so mark 15 is skipped and mark 17 is kept.
        const int earlierMinutes = static_cast<int>(mRecorder.GetEarlierTime() / 60000);
        if (mark <= earlierMinutes) {
            mParserState = kSkipping;
            mCurrent = &mPlaceholder;
            return true;
        }
        // The map is ordered by mark, which WriteDueElapsedBlocks relies on. A repeated mark
        // reuses its block and renames it.
        mCurrent = &mElapsedBlocks[mark];
        mCurrent->SetName(value);
        return true;
    }
    return false;
}

bool TMetricsGameStateHandler::ProcessBlock(const std::string& key, const std::string& value) {
    // Inside a block an ordinary key still reaches SetState's value handling.
    if (!IsDirective(key)) return false;  // an ordinary key: recorded as outside a block
    if (StartsWith(key, "end-")) {
        // Only a status block is written at its end; session and elapsed blocks wait for Shutdown
        // or for their minute.
        if (mParserState == kInStatus) {
            WriteBlock(*mStatusBlock, mRecorder);
            mStatusBlock.reset();
        } else if (mParserState != kInSession && mParserState != kInElapsed) {
            ReportError("Unexpected state in ProcessBlock: " + key);
        }
        mCurrent = nullptr;
        mParserState = kOutside;
        return true;
    }
    if (StartsWith(key, "begin-")) return true;  // no block opens inside a block
    if (!mCurrent) {
        // The block's opener was refused: its lines go nowhere.
        ReportError("No block open for: " + key);
        return true;
    }
    if (key == "add-state")
        mCurrent->AddValue(std::make_shared<TStatusValue>(value));
    else if (key == "add-timer")
        mCurrent->AddValue(std::make_shared<TElapsedTimeValue>(value));
    else if (key == "add-value")
        mCurrent->AddValue(std::make_shared<TConstValue>(value));
    return true;
}

bool TMetricsGameStateHandler::SkipBlockLine(const std::string& key) {
    if (!IsDirective(key)) return false;
    if (StartsWith(key, "end-")) {
        mParserState = kOutside;
        mCurrent = nullptr;
    }
    return true;
}

void TMetricsGameStateHandler::WriteDueElapsedBlocks() {
    while (mReady && !mElapsedBlocks.empty()) {
        // Example: 900,000 ms of total time is 15 minutes. With marks 10, 15 and 20, the blocks
        // for 10 and 15 are written, earliest first, and the loop stops at 20.
        const uint32_t minutes = mRecorder.GetTotalTime() / 60000;
        auto first = mElapsedBlocks.begin();
        if (static_cast<int64_t>(minutes) < first->first) return;
        // A block still being declared is written once its "end-" line came.
        if (mParserState == kInElapsed && mCurrent == &first->second) return;
        WriteBlock(first->second, mRecorder);
        mElapsedBlocks.erase(first);
    }
}

void TMetricsGameStateHandler::ReportError(const std::string& message) {
    mRecorder.WriteRow("TPrevellaHandlerError", {message});
}

// ---------------------------------------------------------------- concrete handlers

TPrevellaHandler* TPrevellaHandler::Create() { return new TPrevellaHandler; }

TPrevellaHandler::~TPrevellaHandler() {
    WriteDueElapsedBlocks();
    GetRecorder().SaveElapsedTime();
}

void TPrevellaHandler::WriteBlock(TStatusBlock& block, TMetricsRecorder& recorder) {
    // Without a metrics path nothing is written, and the block's values are not collected.
    if (recorder.GetMetricsPath().empty()) return;
    std::vector<std::string> texts;
    block.AppendValues(recorder, texts);
    recorder.WriteRow(block.GetName(), texts);
}

TPostMetricsHandler* TPostMetricsHandler::Create() { return new TPostMetricsHandler; }

// The same steps as the handler it derives from, which runs them once more.
TPostMetricsHandler::~TPostMetricsHandler() {
    WriteDueElapsedBlocks();
    GetRecorder().SaveElapsedTime();
}

TMetricsGameStateHandler* CreateMetricsHandler() {
    // "prevella" wins when both settings are on; null is returned when neither is.
    if (IsEnabled(Setting("prevella"))) return TPrevellaHandler::Create();
    if (IsEnabled(Setting("postmetrics"))) return TPostMetricsHandler::Create();
    return nullptr;
}
