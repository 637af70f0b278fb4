// The hosts' command lines.
#include <gtest/gtest.h>

#include <vector>

#include "host/common/CommandLine.h"

namespace {

using host::CommandLine;
using host::HostKind;

// Puts a program name in front, since parseCommandLine takes an argv whose first entry is not an
// option. `args` is a copy, so the caller's list stays as it was. The array has no null pointer
// after its last entry, so the parser has to go by the count.
bool parse(std::vector<const char*> args, HostKind kind, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "plumora-headless");
    return host::parseCommandLine(int(args.size()), args.data(), kind, out, error);
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
    CommandLine cl;
    std::string error;
    // Values come both as the next argument and after "=". The seed is 2^64 - 1, the largest a
    // 64-bit unsigned number holds, and "-" must be taken as the script's value although it starts
    // with a dash.
    ASSERT_TRUE(parse(
        {"--size", "640x1136", "--lang=fr", "--seed", "18446744073709551615", "--assets", "/a",
         "--data=/d", "--script", "-", "--no-render", "--demo", "--out", "o", "--verbose"},
        HostKind::Headless, cl, error))
        << error;
    EXPECT_EQ(cl.session.width, 640);
    EXPECT_EQ(cl.session.height, 1136);
    EXPECT_TRUE(cl.sizeGiven);
    EXPECT_EQ(cl.session.language, "fr");
    EXPECT_EQ(cl.session.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.session.assetsDir, "/a");
    EXPECT_EQ(cl.session.dataDir, "/d");
    EXPECT_TRUE(cl.hasScript);
    EXPECT_EQ(cl.script, "-");
    EXPECT_TRUE(cl.noRender);
    EXPECT_TRUE(cl.demo);
    EXPECT_TRUE(cl.verbose);
    EXPECT_EQ(cl.outDir, "o");
    EXPECT_FALSE(cl.serve);
    EXPECT_TRUE(cl.langGiven);
    EXPECT_TRUE(cl.seedGiven);
    // `cl` still holds the results of the first parse. The parser has to reset it, or the earlier
    // --script would clash with --serve, and the desktop defaults below would read 640 and 1136
    // instead of 768 and 1024.
    ASSERT_TRUE(parse({"--serve", "--out", "o"}, HostKind::Headless, cl, error)) << error;
    EXPECT_TRUE(cl.serve);

    ASSERT_TRUE(parse({}, HostKind::Desktop, cl, error));
    EXPECT_EQ(cl.session.width, 768);
    EXPECT_EQ(cl.session.height, 1024);
    EXPECT_EQ(cl.session.seed, 1u);
    EXPECT_FALSE(cl.sizeGiven);
    EXPECT_FALSE(cl.langGiven);
    EXPECT_FALSE(cl.seedGiven);
    EXPECT_TRUE(cl.recordFile.empty());
    EXPECT_FALSE(cl.verbose);
    ASSERT_TRUE(parse({"--record", "play.txt", "--verbose"}, HostKind::Desktop, cl, error))
        << error;
    EXPECT_EQ(cl.recordFile, "play.txt");
    EXPECT_TRUE(cl.verbose);
}

TEST(CommandLine, BadOptionsNameTheOptionAndTheValue) {
    struct Case {
        std::vector<const char*> args;
        HostKind kind;
        const char* message;
    };
    // The range cases lie just outside what is accepted in kind: a side of 0 or 9000 against 1 to
    // 8192, and a seed of about 1e20 against a maximum of about 1.8e19. A missing value (--record)
    // and an empty one (--record=) give different messages. An option of one host is unknown to
    // the other: --script, --out and --serve are refused on the desktop, --record in headless.
    const Case cases[] = {
        {{"--size", "0x100"}, HostKind::Headless, "--size \"0x100\""},
        {{"--size", "100"}, HostKind::Headless, "expected WxH"},
        {{"--size", "100x-5"}, HostKind::Headless, "expected WxH"},
        {{"--size", "9000x100"}, HostKind::Headless, "each side 1 to 8192"},
        {{"--size", "10x10x10"}, HostKind::Headless, "expected WxH"},
        {{"--size"}, HostKind::Headless, "--size needs a value"},
        {{"--seed", "-1"}, HostKind::Headless, "--seed \"-1\""},
        {{"--seed="}, HostKind::Headless, "--seed \"\""},
        {{"--seed", "99999999999999999999"}, HostKind::Headless, "--seed"},
        {{"--lang", "f r"}, HostKind::Headless, "--lang \"f r\""},
        {{"--lang", ""}, HostKind::Headless, "--lang \"\""},
        {{"--data="}, HostKind::Headless, "--data needs a folder"},
        {{"--no-render=yes"}, HostKind::Headless, "--no-render takes no value"},
        {{"--script", "x", "--bogus"}, HostKind::Headless, "unknown option \"--bogus\""},
        {{"--script", "x"}, HostKind::Desktop, "unknown option \"--script\""},
        {{"--out", "o"}, HostKind::Desktop, "unknown option \"--out\""},
        {{"--serve"}, HostKind::Desktop, "unknown option \"--serve\""},
        {{"--serve=1"}, HostKind::Headless, "--serve takes no value"},
        {{"--verbose=yes"}, HostKind::Desktop, "--verbose takes no value"},
        {{"--serve", "--script", "x"}, HostKind::Headless, "--serve reads its commands"},
        {{"stray"}, HostKind::Headless, "unknown option \"stray\""},
        {{"--record", "r.txt"}, HostKind::Headless, "unknown option \"--record\""},
        {{"--record="}, HostKind::Desktop, "--record needs a file"},
        {{"--record"}, HostKind::Desktop, "--record needs a value"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an error left by the previous one cannot satisfy the search
        // below.
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(parse(c.args, c.kind, cl, error)) << c.message;
        // Looks for a fragment, so the wording around it may change as long as the named option,
        // value or reason stays in the text.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
