/*
 * Works a whole billing out in memory and then writes it in one commit. PlanBilling has ReadInputs
 * check the request and load the files, then takes the ledgers and the period file through a fixed
 * row of steps held in one Work: posting, own charges, marking, statements, ageing, summaries.
 * Each step builds on what the earlier ones left there, so their order matters. The new bytes of
 * the files end up in plan.contents, which Run hands to Commit. The name checks guard both ends,
 * since every file of a billing is named after it.
 */
#include "receivables/billing.h"

#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/plans_file.h"
#include "receivables/accounting.h"
#include "receivables/billing_backup.h"
#include "receivables/billing_steps.h"
#include "receivables/optional_file.h"
#include "receivables/statements.h"

namespace relk {

// ---- The name of a billing ----------------------------------------------------

namespace {

// The prefix is joined without a separator, so it has to bring its own.
std::string FileOf(std::string_view prefix, std::string_view name, std::string_view ext) {
  return std::string(prefix) + std::string(name) + "." + std::string(ext);
}

}  // namespace

std::string RegisterFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "REG");
}
std::string SummaryFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "BSM");
}
std::string StatementFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "STM");
}
std::string ClosedLogFileName(std::string_view prefix, std::string_view name) {
  return FileOf(prefix, name, "PST");
}

BillingName CheckBillingName(const FileSystem& fs, std::string_view prefix,
                             std::string_view typed) {
  BillingName n;
  // Cleaned as the picker cleans a typed name.
  std::string name = ToUpper(TrimBlanks(typed));
  // Everything from the first dot on is dropped, then the inner blanks: " mar 96.trn" becomes
  // "MAR96". A name such as ".TRN" ends up empty and is refused below. The cleaned name is set
  // before the checks, so a refused result carries it too.
  name = RemoveBlanks(name.substr(0, name.find('.')));
  n.name = name;
  if (name.empty()) {
    n.check = NameCheck::kEmpty;
    return n;
  }
  if (name.size() > 8) {
    n.check = NameCheck::kTooLong;
    return n;
  }
  if (!IsSafeNamePart(name)) {
    n.check = NameCheck::kUnsafe;
    return n;
  }
  // The folder of kept files counts as there only when its list is in it; a bare folder does not
  // block the name.
  const std::string candidates[] = {RegisterFileName(prefix, name), SummaryFileName(prefix, name),
                                    StatementFileName(prefix, name),
                                    ClosedLogFileName(prefix, name),
                                    KeepFolderPrefix(prefix, name) + std::string(kKeptListName)};
  for (const std::string& file : candidates) {
    if (fs.Present(file)) {
      n.check = NameCheck::kExists;
      n.existing = file;
      return n;
    }
  }
  n.check = NameCheck::kOk;
  return n;
}

std::string NameProblem(const BillingName& n) {
  switch (n.check) {
    case NameCheck::kOk:
      return "";
    case NameCheck::kEmpty:
      return "A Name Is Needed";
    case NameCheck::kTooLong:
      return "A Name Has At Most 8 Characters";
    case NameCheck::kUnsafe:
      return "That Name Cannot Be Used for a File";
    case NameCheck::kExists:
      return n.existing + " Exists Already: Choose Another Name";
  }
  return "";
}

std::string SkipReasonText(SkipReason r) {
  switch (r) {
    case SkipReason::kNotDue:
      return "not due";
    case SkipReason::kBlankBillTo:
      return "no customer to bill";
    case SkipReason::kNoCustomer:
      return "customer missing";
    case SkipReason::kInactive:
      return "customer inactive";
    case SkipReason::kSummaryNotCharge:
      return "summary category not 7 to 20 or 22";
    case SkipReason::kNoCategory:
      return "category missing";
    case SkipReason::kCategoryDeleted:
      return "category deleted";
    case SkipReason::kPlaceholder:
      return "category is a placeholder";
    case SkipReason::kNoQuantity:
      return "quantity not above 0";
  }
  // Reached only by a value outside the enum, as each reason returns above; a new reason needs its
  // own case.
  return "";
}

// ---- The plan ---------------------------------------------------------------------

namespace {

namespace steps = billing_steps;

// RELK.SYS, the history and the period file with the ledgers, as read for a
// billing, checked against the request.
struct Inputs {
  std::string systemBytes;
  HistoryRead history;
  std::optional<int> lastDay;     // of the last standing billing
  std::vector<PlanRecord> plans;  // PLANS.DAT (none when it is missing)
};

// Fills in and part of r.plan. On false, r.error holds the message and r.refusal is still kFailed,
// its default, so the caller can return r as it stands.
bool ReadInputs(FileSystem& fs, std::string_view prefix, const BillingRequest& request,
                BillingPlanResult& r, Inputs& in) {
  BillingPlan& plan = r.plan;
  // The name is checked again: no file of an earlier billing is replaced,
  // and no name reaches outside the data folder.
  BillingName name = CheckBillingName(fs, prefix, request.name);
  // The request must carry the name in its cleaned form: "mar96" is refused although it cleans to
  // a free name. Later steps build the folder name and the history line from request.name itself.
  if (name.check != NameCheck::kOk || name.name != request.name) {
    r.error = name.check == NameCheck::kOk ? "The billing name is not cleaned" : NameProblem(name);
    return false;
  }
  std::optional<int> billDay = DayNumber(request.date);
  if (!billDay) {
    r.error = "The billing date is not a calendar date";
    return false;
  }

  // RELK.SYS, whose last statement number the billing writes back.
  std::optional<std::string> sysBytes = fs.ReadAll(kSystemFileName);
  // The system file is read without the prefix, unlike the plans and the name's files. A file
  // shorter than one record is refused before it is decoded.
  if (!sysBytes || sysBytes->size() < kSystemRecordLength) {
    r.error = std::string(kSystemFileName) + " cannot be read";
    return false;
  }
  in.systemBytes = std::move(*sysBytes);
  plan.system = DecodeSystemRecord(in.systemBytes);
  const char fmt = DeriveSettings(plan.system).dateFormat;

  in.history = ReadBillingHistory(fs, prefix);
  if (!in.history.ok) {
    r.error = in.history.error;
    return false;
  }
  plan.last = in.history.history.LastBilling();
  // True when the history has no billing in the month of this date; PlanBilling makes late charges
  // only then.
  plan.firstOfMonth = !in.history.history.BilledInMonth(request.date);
  if (plan.last) in.lastDay = DayNumber(plan.last->date);
  // The new date has to be later than the last billing's; the same day is refused too. Without an
  // earlier billing, lastDay is empty and any calendar date passes. CheckBillingDate is called
  // only to word the refusal.
  if (in.lastDay && *billDay <= *in.lastDay) {
    r.error = DateRefusal(CheckBillingDate(in.history.history, request.date), fmt);
    return false;
  }

  // The customers' plans: a damaged file refuses the billing, rather than
  // billing some plans and not others.
  PlansRead plans = ReadPlans(fs, std::string(prefix) + std::string(kPlansFileName));
  if (!plans.ok()) {
    r.error = plans.error + ": the billing cannot be made";
    return false;
  }
  in.plans = std::move(plans.plans);

  // The period file and the ledgers, as posting sees them.
  if (fs.Present(request.periodFile)) {
    PlanResult posting = PlanPosting(fs, prefix, request.periodFile);
    if (!posting.ok) {
      r.error = posting.error;
      return false;
    }
    plan.posting = std::move(posting.plan);
  } else {
    LedgersLoad load = LoadLedgers(fs, prefix);
    if (!load.ok) {
      r.error = load.error;
      return false;
    }
    plan.posting.fileName = request.periodFile;
    plan.posting.ledgers = std::move(load.ledgers);
  }
  return true;
}

// Moves r out, so r must not be used after the call; callers return the result at once. The plan
// goes along as far as it was worked out.
BillingPlanResult Refused(BillingPlanResult& r, BillingRefusal refusal, std::string error) {
  r.refusal = refusal;
  r.error = std::move(error);
  return std::move(r);
}

std::string HistoryWithLine(std::string bytes, const BillingPlan& plan) {
  HistoryEntry line;
  line.kind = HistoryKind::kBilled;
  line.date = plan.request.date;
  line.name = plan.request.name;
  // Without statements the plan's first number is one past its last, say 501 and 500, so the
  // history line gets 0 for both.
  line.firstStatement = plan.totals.statements > 0 ? plan.firstStatement : 0;
  line.lastStatement = plan.totals.statements > 0 ? plan.lastStatement : 0;
  line.statements = plan.totals.statements;
  line.previous = plan.totals.previous;
  line.payments = plan.totals.payments;
  line.charges = plan.totals.charges;
  line.billed = plan.totals.billed;
  line.written = plan.request.today;
  return WithHistoryLine(std::move(bytes), line);
}

// Every category record as the billing writes it: encoded anew.
std::string CategoryBytes(const Ledgers& l) {
  std::string out;
  out.reserve(static_cast<size_t>(l.CategoryCount()) * kTransCatRecordLength);
  // Category numbers start at 1, and none is left out, so the records keep their order in the
  // file.
  for (int n = 1; n <= l.CategoryCount(); ++n) out += EncodeTransCat(l.Category(n));
  return out;
}

}  // namespace

// Each refusal returns early with r.ok still false; ok is set only once the contents of all files
// are ready. A refused plan may be partly filled and must not be run.
BillingPlanResult PlanBilling(FileSystem& fs, std::string_view prefix,
                              const BillingRequest& request) {
  BillingPlanResult r;
  BillingPlan& plan = r.plan;
  plan.request = request;
  plan.prefix = std::string(prefix);
  // The history before the billing, for the statements' ageing. Read
  // first, so that what its reading holds for a moment (the customer file
  // among it) is gone before the ledgers and the period are read; let go
  // once the statements are written, before the new files are made.
  std::optional<PostedHistory> history = LoadPostedHistory(fs, prefix);
  Inputs in;
  if (!ReadInputs(fs, prefix, request, r, in)) return r;
  const char fmt = DeriveSettings(plan.system).dateFormat;

  steps::Work work;
  work.ledgers = std::move(plan.posting.ledgers);
  work.period = std::move(plan.posting.file);
  work.periodBare = BareFileName(request.periodFile);
  // A read-only view of work.ledgers, so it shows what the later steps post. It is of no use for
  // the log once SummariesOf has taken it, nor for the customers once their bytes are moved out,
  // nor for anything after work is reset.
  const Ledgers& l = work.ledgers;

  if (l.customers.Count() == 0)
    return Refused(r, BillingRefusal::kNoCustomers,
                   "There Are No " + DeriveSettings(plan.system).idTitleCapitalised + "s to Bill");
  // Both checks come before the first posting, because the steps below add to these amounts. The
  // period is looked at only when the customers and the log are sound, so the first damage found
  // is the one reported.
  std::string damage = steps::DamageInCustomersAndLog(l);
  if (damage.empty()) damage = steps::DamageInThePeriod(plan, l);
  if (!damage.empty()) return Refused(r, BillingRefusal::kDamagedAmount, std::move(damage));

  steps::PostThePeriod(plan, work, fmt);
  // Taken after the period's postings and before the billing's own charges. The late charges, the
  // statements and the ageing all work from this one reading, so they agree on what was carried
  // over.
  const steps::Carried carried = steps::CarriedFromLastStatement(l);

  steps::AutomaticCharges automatic =
      steps::ChargeAutomatically(l, request.date, in.lastDay, plan.system.TAXRATE);
  plan.autoCharges = std::move(automatic.charged);
  plan.skipped = std::move(automatic.skipped);
  // Gathers the billing's own charges in a fixed order: categories, then customers' plans, then
  // late charges. They are checked and posted together further down.
  std::vector<TransactionRecord> own = std::move(automatic.charges);
  {
    steps::AutomaticCharges planned =
        steps::ChargePlans(l, in.plans, request.date, in.lastDay, plan.system.TAXRATE);
    // Swapping with an empty vector gives the memory back at once, where clear() would keep the
    // capacity.
    std::vector<PlanRecord>().swap(in.plans);
    plan.autoCharges.insert(plan.autoCharges.end(),
                            std::make_move_iterator(planned.charged.begin()),
                            std::make_move_iterator(planned.charged.end()));
    plan.skipped.insert(plan.skipped.end(), std::make_move_iterator(planned.skipped.begin()),
                        std::make_move_iterator(planned.skipped.end()));
    own.insert(own.end(), std::make_move_iterator(planned.charges.begin()),
               std::make_move_iterator(planned.charges.end()));
  }
  // Changes work.ledgers, so it has to come before CategoryBytes encodes the categories from
  // there.
  steps::MarkCategoriesCharged(plan.autoCharges, work.ledgers);
  // With billings on the 1st and the 15th of a month, only the first makes late charges.
  if (plan.firstOfMonth) {
    steps::LateCharges late = steps::ChargeLate(l, carried.unpaid, request.date);
    plan.lateCharges = std::move(late.listed);
    own.insert(own.end(), std::make_move_iterator(late.charges.begin()),
               std::make_move_iterator(late.charges.end()));
  }
  // The billing's own charges are computed from stored amounts and rates, so they get their own
  // check before they reach the ledgers.
  damage = steps::DamageInOwnCharges(own, plan.autoCharges, l);
  if (!damage.empty()) return Refused(r, BillingRefusal::kDamagedAmount, std::move(damage));
  // Fails when the period file has no room for the charges. The message needs their number, so own
  // is emptied only after this.
  if (!steps::PostOwnCharges(own, work, fmt))
    return Refused(r, BillingRefusal::kTooManyRecords,
                   request.periodFile + " would hold more than 32767 records with the " +
                       std::to_string(own.size()) +
                       " charges of this billing: choose another file");
  std::vector<TransactionRecord>().swap(own);
  // Counted here because the log now holds the own charges as well, and SummariesOf takes it away
  // later.
  plan.periodTransactions = l.log.Count();

  // Comes after the own charges are posted, so that they are in work with the rest. Entries that
  // could not be marked are listed in the plan and do not stop the billing.
  steps::Marking marking = steps::MarkBilled(fs, prefix, work);
  if (!marking.ok) return Refused(r, BillingRefusal::kFailed, marking.error);
  plan.unmarked = std::move(marking.unmarked);

  const std::optional<int> lastStatement = steps::LastStatementNumber(plan.system);
  if (!lastStatement)
    return Refused(r, BillingRefusal::kStatementNumbers,
                   "The last statement number in the system file is not a whole number from 0 "
                   "to 999999: set it there");
  // If the system file holds 500, the first statement is 501. This is set even when no statement
  // comes out.
  plan.firstStatement = *lastStatement + 1;
  steps::StatementRun statements =
      steps::WriteStatements(plan.system, l, carried, *lastStatement, DateText(request.date, fmt),
                             fmt, *history, request.date);
  history.reset();
  // Copied before the refusal is looked at, so a refused result still lists these entries.
  plan.noCustomer = std::move(statements.noCustomer);
  if (statements.refusal != BillingRefusal::kNone)
    return Refused(r, statements.refusal, std::move(statements.error));
  plan.totals = statements.totals;
  plan.customers = plan.totals.statements;
  plan.lastStatement = statements.lastStatement;

  // Changes the customers in work.ledgers, so it must follow WriteStatements, which reads them as
  // they stood before the ageing.
  steps::Age(work.ledgers, carried.unpaid);

  steps::Summaries summaries = steps::SummariesOf(std::move(work.ledgers.log));
  OptionalFile ytd = ReadIfPresent(fs, std::string(prefix) + std::string(kYearToDateFileName));
  if (!ytd.ok()) return Refused(r, BillingRefusal::kFailed, ytd.error);
  // Checked before YearToDate adds this billing's summary to the same bytes.
  damage = steps::DamageInYearToDate(ytd.bytes);
  if (!damage.empty()) return Refused(r, BillingRefusal::kDamagedAmount, std::move(damage));

  // RELK.SYS: only the last statement number changes.
  steps::NewFiles files;
  files.system = std::move(in.systemBytes);
  // When no statement was made, lastStatement is firstStatement - 1, so the number read goes back
  // unchanged.
  Put(files.system, system_layout::LASTSTMT, static_cast<double>(plan.lastStatement));
  files.period = std::move(work.period.MutableBytes());
  files.touched = std::move(marking.files);
  // Without a category file among the ledgers, files.categories is left as it was made.
  if (l.categoriesPresent) files.categories = CategoryBytes(l);
  files.summary = EncodeSummaryTable(l.summary);
  files.ytd = steps::YearToDate(ytd.bytes, summaries.billing);
  files.reg = std::move(statements.reg);
  files.bsm = EncodeBillingSummary(summaries.billing);
  files.stm = std::move(statements.stm);
  files.pst = std::move(summaries.closedLog);
  // The line records the totals and the statement numbers, so it can be made only after
  // WriteStatements.
  files.history = HistoryWithLine(std::move(in.history.bytes), plan);
  files.customers = std::move(work.ledgers.customers.MutableBytes());
  work = steps::Work{};  // done with: the previous versions are read next
  // A failure here returns with r.error filled in and the refusal still at its default, kFailed.
  if (!steps::ContentsOf(fs, prefix, request, std::move(files), plan.contents, r.error)) return r;

  r.ok = true;
  r.refusal = BillingRefusal::kNone;
  return r;
}

// ---- The run ---------------------------------------------------------------------

namespace {

template <typename Plan>
BillingResult Run(FileSystem& fs, Plan&& plan) {
  // Plan is deduced as const BillingPlan& from the copying overload and as BillingPlan& from the
  // other, so constness alone decides whether the bytes may be moved out.
  constexpr bool kTake = !std::is_const_v<std::remove_reference_t<Plan>>;
  BillingResult r;
  const std::string keep = KeepFolderPrefix(plan.prefix, plan.request.name);
  // The folder's own name is the prefix without its last character, the separator.
  const std::filesystem::path folder = fs.HostPath(keep.substr(0, keep.size() - 1));
  // Made ahead of the commit, which writes the previous versions into it. If this fails, no file
  // has been touched yet.
  if (!fs.CreateHostFolder(folder)) {
    r.error = "The folder for the kept files cannot be made: " + fs.LastError();
    return r;
  }
  auto& files = plan.contents.files;
  const size_t stm = plan.contents.statementsFile;
  Commit commit(fs);
  // The files go to the commit in the order in which the plan lists them.
  for (size_t i = 0; i < files.size(); ++i) {
    auto& f = files[i];
    if (f.remove) {
      commit.Remove(f.name);
    } else if constexpr (kTake) {
      commit.Replace(f.name, std::move(f.bytes));
    } else {
      commit.Replace(f.name, f.bytes);
    }
  }
  CommitResult done = commit.Run(DataFolderOf(fs, plan.prefix));
  if (!done) {
    r.error = done.error;
    r.pending = done.pending;
    // An empty folder made for nothing goes again.
    if (!done.pending) (void)fs.RemoveHostFolder(folder);
    return r;
  }
  // Set before the statements are read back: the commit is done, so a failed read below adds an
  // error but leaves ok true. A caller must not take that error as a reason to bill again.
  r.ok = true;
  r.statements = plan.totals.statements;
  r.lastStatement = plan.lastStatement;
  // An index past the end means the plan has no statements file; the result is then good with
  // empty statementBytes.
  if (stm >= files.size()) return r;
  if constexpr (kTake) {
    // The commit took the statements, and let each file's bytes go once
    // written: for the printer stream they are read back from NAME.STM
    // rather than held twice.
    const std::string name = files[stm].name;
    files.clear();
    std::optional<std::string> bytes = fs.ReadAll(name);
    if (!bytes) {
      r.error = name + " cannot be read for printing";
      return r;
    }
    r.statementBytes = std::move(*bytes);
  } else {
    // The copying run still has the bytes in the plan, so nothing is read back.
    r.statementBytes = files[stm].bytes;
  }
  return r;
}

}  // namespace

BillingResult RunBilling(FileSystem& fs, const BillingPlan& plan) {
  return Run(fs, plan);
}

BillingResult RunBilling(FileSystem& fs, BillingPlan&& plan) {
  // A named rvalue reference is an lvalue, so Run sees a non-const BillingPlan& and takes the
  // bytes. Adding const here would quietly turn the moves into copies.
  return Run(fs, plan);
}

// ---- Reprint ------------------------------------------------------------------------

ReprintResult ReprintStatements(const FileSystem& fs, std::string_view stmFullName, int from,
                                int to) {
  ReprintResult r;
  std::optional<std::string> bytes = fs.ReadAll(stmFullName);
  if (!bytes) {
    r.error = std::string(stmFullName) + " cannot be read";
    return r;
  }
  // From here on ok says only that the file was read; a range that matches no statement gives ok
  // with empty bytes.
  r.bytes = StatementsBetween(*bytes, from, to);
  r.ok = true;
  return r;
}

}  // namespace relk
