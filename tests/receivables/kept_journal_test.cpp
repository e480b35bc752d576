// The posting journals kept beside a transaction file: their name, one
// posting's journal after another, and a journal that cannot be kept told
// after the posting.
#include "receivables/kept_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/receivables/receivables_fixture.h"

namespace relk {
namespace {

using test::Answer;
using test::kEnter;
using test::Receivables;

TEST(KeptJournal, TheNameIsTheFilesWithTheExtensionPjn) {
  const std::pair<std::string, std::string> cases[] = {
      {"DATA\\JAN.TRN", "DATA\\JAN.PJN"},
      {"DATA\\JAN", "DATA\\JAN.PJN"},
      {"C:\\BOOKS.89\\JAN.TRN", "C:\\BOOKS.89\\JAN.PJN"},
      {"A:JAN.OLD", "A:JAN.PJN"},
      {"DATA\\JAN.pjn", ""},  // would be the transaction file itself
  };
  for (const auto& [file, kept] : cases) EXPECT_EQ(KeptJournalName(file), kept) << file;
}

TEST(KeptJournal, EachPostingsJournalFollowsTheOnesBefore) {
  Receivables h;
  EXPECT_EQ(PrintStreamOf({"A", "", "B"}), "A\r\n\r\nB\r\n\f");
  ASSERT_TRUE(KeepJournal(h.fs, "DATA\\JAN.TRN", "first\r\n\f"));
  ASSERT_TRUE(KeepJournal(h.fs, "DATA\\JAN.TRN", "second\r\n\f"));
  EXPECT_EQ(h.Data("JAN.PJN"), "first\r\n\fsecond\r\n\f");
  KeptJournals read = ReadKeptJournals(h.fs, "DATA\\JAN.TRN");
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.bytes, "first\r\n\fsecond\r\n\f");
  EXPECT_EQ(ReadKeptJournals(h.fs, "DATA\\FEB.TRN").bytes, "");
}

TEST(KeptJournal, AJournalThatCannotBeKeptIsToldAfterThePosting) {
  // A folder where JAN.PJN would be: the posting stands, the operator is
  // told, and the journal still prints.
  Receivables h;
  h.PutData("JAN.TRN", test::AcmeWidgets(1).Bytes());
  std::filesystem::create_directory(h.dir.Path() / "DATA" / "JAN.PJN");
  h.RunTo("3" + kEnter + "JAN" + kEnter + kEnter + Answer("Y") + " ");
  EXPECT_EQ(TrimBlanks(h.Notice()),
            "Posted; the Posting Journal Could Not Be Kept in JAN.PJN ... key to CONTINUE")
      << h.Dump();
  EXPECT_EQ(h.printer.Runs(), 1);
  EXPECT_EQ(h.Data("POSTING.LOG").size(), 131u);
}

}  // namespace
}  // namespace relk
