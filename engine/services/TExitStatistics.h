#pragma once
// The exit statistics: at shutdown, when the setting "postmetrics" is on, the
// metrics file is posted to the metrics server ("https://<site>/servlet/exitStats";
// a "site" that names its own scheme, such as a local test server, is used as
// given) and removed once the server accepted it.

// Posts the metrics file in parts of at most 64 KiB, cut after a line end
// where one is found. Each part waits for its reply, at most the time-out;
// only a 2xx reply counts. Whatever was not accepted stays in the file.
// Returns true when the whole file was accepted (and deleted).
bool PostExitStatistics();

// The upload's time-out per part, in milliseconds (default 20 s).
void SetExitStatisticsTimeout(unsigned milliseconds);
// The default server address of the setting "site".
extern const char* const kDefaultMetricsSite;
