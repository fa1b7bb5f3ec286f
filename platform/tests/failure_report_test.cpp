// Failure reports: one box a kind of failure while it is open, the later
// failures counted in it.
#include "platform/prompt.h"
#include "platform/testing/scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

// With no later failures the first text stands alone; one later failure is spelt out in words,
// more are given as a number, and the last failure's text follows.
TEST(FailureReport, TextCountsTheFailuresThatCameWhileTheBoxWasOpen) {
    const struct {
        int more;
        const char* expected;
    } cases[] = {
        {0, "first"},
        {1, "first\n\nOne more failure followed while this box was open; the last:\nlast"},
        {5, "first\n\n5 more failures followed while this box was open; the last:\nlast"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::reportText("first", c.more, "last"), c.expected) << c.more;
}

TEST(FailureReport, AnOpenBoxTakesTheLaterFailuresOfItsKindAndKeepsItsCaption) {
    platform::testing::ScriptedPrompts prompts;
    prompts.keepReportsOpen = true;
    // Every call is recorded, so four boxes are seen; the mail failure gets a box of its own, and
    // the later datagram failures go into the box the first one opened.
    platform::ReportFailure("datagram", "lookup failed", "Error");
    platform::ReportFailure("mail", "mailer failed", "Send Failed");
    platform::ReportFailure("datagram", "send failed", "Send Failed");
    platform::ReportFailure("datagram", "lookup failed again", "Error");

    ASSERT_EQ(prompts.seen.size(), 4u);
    EXPECT_EQ(prompts.seen[1].text, "mailer failed");
    EXPECT_EQ(
        prompts.seen[3].text,
        "lookup failed\n\n2 more failures followed while this box was open; the last:\nlookup failed again");
    // The caption stays the first failure's, not the "Send Failed" of the one in between.
    EXPECT_EQ(prompts.seen[3].caption, "Error");
    EXPECT_EQ(prompts.openReports.size(), 2u);

    // OK pressed: the next failure starts a box of its own.
    prompts.closeReport("datagram");
    // Once closeReport has dropped the kind, this failure opens a new box with its own text and
    // caption.
    platform::ReportFailure("datagram", "send failed", "Send Failed");
    EXPECT_EQ(prompts.seen.back().text, "send failed");
    EXPECT_EQ(prompts.seen.back().caption, "Send Failed");
}

} // namespace
