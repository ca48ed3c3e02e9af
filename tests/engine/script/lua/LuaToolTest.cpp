// The cindrel-lua command-line tool: running scripts with arguments, errors, precompiled chunks.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/harness/TestHarness.h"

namespace {

// Holds the tool's exit code and its two output streams; status stays -1 when popen fails or the
// tool does not exit normally.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with arguments (quoted for the shell by the caller's choice of plain names).
ToolResult RunTool(const std::string& args) {
    const std::string dir = testharness::TestDir();
    const std::string errFile = dir + "/stderr.txt";
    // Stderr goes to a file in the test directory because popen gives back only the tool's stdout.
    const std::string cmd = "'" + testharness::BinDir() + "/cindrel-lua' " + args + " 2>'" + errFile + "'";
    ToolResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
    const int rc = pclose(p);
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    // Stderr is read only after pclose, once the tool has finished writing the file.
    r.err = testharness::ReadFile(errFile);
    return r;
}

// Writes the script into the test directory and returns its path already single-quoted, ready to
// join RunTool's arguments.
std::string Script(const std::string& name, const std::string& code) {
    const std::string path = testharness::TestDir() + "/" + name;
    EXPECT_TRUE(testharness::WriteFile(path, code));
    return "'" + path + "'";
}

TEST(LuaTool, RunsScriptsWithArguments) {
    const std::string s = Script("args.lua", "print(arg[0] ~= nil, arg[1], arg[2], arg.n)\n");
    ToolResult r = RunTool(s + " one two");
    EXPECT_EQ(r.status, 0) << r.err;
    // arg.n is 2 here: arg[0] holds the script path but only the two arguments after it are
    // counted.
    EXPECT_EQ(r.out, "true\tone\ttwo\t2\n");
}

TEST(LuaTool, ErrorsGoToStderrWithStatusOne) {
    ToolResult r = RunTool(Script("fail.lua", "print('before')\nerror('broken here')\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "before\n");
    EXPECT_NE(r.err.find("fail.lua:2: broken here"), std::string::npos) << r.err;

    r = RunTool(Script("syntax.lua", "x = = 1\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("syntax.lua:1:"), std::string::npos) << r.err;

    // No script of this name is written, so the tool cannot read it.
    r = RunTool("'" + testharness::TestDir() + "/missing.lua'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

TEST(LuaTool, WritesPrecompiledChunksThatRun) {
    const std::string src =
        Script("prog.lua",
               "local t = {} for i = 1, 3 do t[i] = i * i end print(table.concat(t, ','), L\"w\" .. 1 == L\"w1\")\n");
    const std::string chunk = testharness::TestDir() + "/prog.chunk";
    // "-c" writes the compiled chunk to the named path instead of running the source.
    ToolResult c = RunTool("-c '" + chunk + "' " + src);
    ASSERT_EQ(c.status, 0) << c.err;
    const std::string bytes = testharness::ReadFile(chunk);
    ASSERT_GE(bytes.size(), 22u);
    // A precompiled chunk starts with the escape byte followed by "Lua".
    EXPECT_EQ(bytes.substr(0, 4), "\x1bLua");
    ToolResult r = RunTool("'" + chunk + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1,4,9\ttrue\n");

    // A source that does not compile leaves no chunk behind.
    const std::string badChunk = testharness::TestDir() + "/bad.chunk";
    ToolResult b = RunTool("-c '" + badChunk + "' " + Script("bad.lua", "return +\n"));
    EXPECT_EQ(b.status, 1);
    // An empty read stands for the chunk file being absent or empty after the failed compile.
    EXPECT_TRUE(testharness::ReadFile(badChunk).empty());
}

}  // namespace
