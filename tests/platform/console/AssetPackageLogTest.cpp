/*
 * Checks that AssetPackageLog forwards its four kinds of message to the logging front end, and
 * that the level filter treats them differently. Each test makes its reset guard before its
 * capture, so the capture is destroyed first and the reset runs last. The tests then read the
 * captured lines back by level name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "platform/console/AssetPackageLog.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

TEST(AssetPackageLogTest, ForwardsEachKindToTheLoggingFrontEnd)
{
    const Testing::GameReset reset;
    const Testing::LogCapture capture;
    AssetPackageLog log;
    log.Log("loaded");
    log.Warning("slow");
    log.Error("broken");
    // An exception has no level of its own here: it lands under Error as a second line, after
    // "broken". Only part of its text is checked, so the wording around the message may change.
    log.Exception(std::make_exception_ptr(IOException("disk gone")));
    EXPECT_EQ(capture.Lines("Info"), std::vector<std::string>{"loaded"});
    EXPECT_EQ(capture.Lines("Warning"), std::vector<std::string>{"slow"});
    const std::vector<std::string> errors = capture.Lines("Error");
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0], "broken");
    EXPECT_NE(errors[1].find("disk gone"), std::string::npos) << errors[1];
}

// Warnings pass the logger's level filter; errors are always written.
TEST(AssetPackageLogTest, WarningsAreFilteredErrorsAreNot)
{
    const Testing::GameReset reset;
    // At level 5 both the info and the warning line are dropped, while the error still arrives.
    Game::AddSingleton<Options>().LogLevel = 5;
    const Testing::LogCapture capture;
    AssetPackageLog log;
    log.Log("info");
    log.Warning("warning");
    log.Error("error");
    EXPECT_TRUE(capture.Lines("Info").empty());
    EXPECT_TRUE(capture.Lines("Warning").empty());
    EXPECT_EQ(capture.Lines("Error"), std::vector<std::string>{"error"});
}

}  // namespace
}  // namespace Vyr
