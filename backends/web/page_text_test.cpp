// The page's text layer read from the real program's screens: the title, a field being typed
// into, a refusal, the result and its question.
#include "backends/web/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry_form.h"
#include "app/program.h"
#include "host/dos_file.h"
#include "pc/program_exit.h"
#include "present/banner.h"
#include "tests/support/fakes/machine_fixture.h"

namespace lumenohm {
namespace {

// Strips spaces at the ends only, to match rows that page_text has tidied; a run of blanks inside
// the text would stay and not match. All-blank text gives an empty string.
std::string words(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  std::string out(text.substr(first == std::string_view::npos ? text.size() : first));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class PageTextTest : public testing::MachineTest {
 protected:
  // The text of every screen the program waits at, in order.
  std::vector<PageText> run() {
    std::vector<PageText> seen;
    // The hook refers to the local vector, so it is good only while this call runs. Each PageText
    // owns its strings and keeps that moment's text after the screen changes.
    keys.on_present = [&](const Screen& s) { seen.push_back(page_text(s)); };
    set_data_directory(LUMENOHM_BUILD_DATA_DIR);
    // Either exception is a normal end of the run; the screens collected before it are still
    // returned.
    try {
      run_program();
    } catch (const testing::ScriptExhausted&) {
    } catch (const ProgramExit&) {
    }
    return seen;
  }
};

TEST_F(PageTextTest, TheTitleItsLinesAndItsEntry) {
  const std::vector<PageText> seen = run();
  ASSERT_EQ(seen.size(), 1u);
  const PageText& title = seen[0];
  EXPECT_EQ(title.rows[0], "VARNOK");
  EXPECT_EQ(title.rows[3], "");  // a frame's edge says nothing
  EXPECT_EQ(title.rows[4], "LUMENOHM");
  EXPECT_EQ(title.rows[24], "Press <ENTER> to continue.");
  EXPECT_EQ(title.prompt, "Press <ENTER> to continue.");
  EXPECT_EQ(title.typed, "");
  // Entry 0 is what page_text leaves while the cursor is hidden, so a nonzero one shows that the
  // title waits in an entry.
  EXPECT_NE(title.entry, 0u);
  EXPECT_EQ(title.picture, "");
}

TEST_F(PageTextTest, AFieldItsPromptAndHintWhatIsTypedAndANewEntryPerField) {
  keys.enter().type("12");
  const std::vector<PageText> seen = run();
  ASSERT_EQ(seen.size(), 4u);  // the title, the empty field, 1, 12
  const PageText& typing = seen.back();
  // The hint is on the row under the field, which page_text joins to the label with one blank.
  EXPECT_EQ(typing.prompt, words(form::kDropLabel) + " " + words(form::kDropHint));
  EXPECT_EQ(typing.typed, "12");
  EXPECT_EQ(typing.rows[0], kBanner);
  EXPECT_EQ(seen[1].typed, "");
  EXPECT_EQ(seen[1].entry, typing.entry);  // typing stays in one entry
  EXPECT_NE(seen[0].entry, typing.entry);
}

TEST_F(PageTextTest, ARefusalAndItsTryAgainPrompt) {
  keys.enter().enter("30");
  const PageText refused = run().back();
  // Entry rows count from 1 and the vector from 0, so this is the row just above the entry: for
  // row 10, index 8 holds row 9.
  EXPECT_EQ(refused.rows[form::kDropEntry.row - 2], words(form::kTooHigh));
  // rfind from position 0 tests for a prefix, as the row below may add to the prompt.
  EXPECT_EQ(refused.prompt.rfind(words(form::kTryAgain), 0), 0u) << refused.prompt;
  EXPECT_EQ(refused.typed, "");
}

TEST_F(PageTextTest, TheResultItsValuesTheCircuitAndTheQuestion) {
  keys.enter().enter().enter("12").enter().enter("5");
  const PageText result = run().back();
  EXPECT_EQ(result.rows[0], kBanner);
  EXPECT_EQ(result.rows[5], "V 12 Volts");
  EXPECT_EQ(result.rows[6], "R 560 \u03A9");
  EXPECT_EQ(result.rows[7], "I 18 ma");
  EXPECT_EQ(result.rows[27], "Do you wish to do another Y/N");
  // The cursor is hidden here, so page_text returns before filling the entry fields, and the
  // question is found only among the rows.
  EXPECT_EQ(result.entry, 0u);
  EXPECT_EQ(result.prompt, "");
  // "an LED giving light" appears only when both LED and light cells were found and merged.
  for (const char* part :
       {"a terminal", "a resistor", "an LED giving light", "ground", "the current"})
    EXPECT_NE(result.picture.find(part), std::string::npos) << part << " in " << result.picture;
}

}  // namespace
}  // namespace lumenohm
