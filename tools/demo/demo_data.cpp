#include "tools/demo/demo_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/system_file.h"
#include "receivables/accounting.h"
#include "receivables/billing.h"
#include "receivables/ledgers.h"
#include "receivables/opening_balances.h"
#include "receivables/posting.h"

namespace relk::demo {
namespace {

constexpr double kTaxRate = 0.06;
constexpr double kLateChargeRate = 0.015;
constexpr double kPrepayment = 400.0;

// A deterministic generator: the same seed gives the same numbers on every
// machine (mt19937 is fully specified; the ranges are taken by hand).
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // 0 .. n - 1
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  // lo .. hi inclusive
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // A money amount from lo to hi, in cents.
  double Amount(double lo, double hi) {
    int cents = Between(static_cast<int>(lo * 100), static_cast<int>(hi * 100));
    return cents / 100.0;
  }

 private:
  std::mt19937 engine_;
};

struct City {
  const char* city;
  const char* state;
  const char* zip;
  const char* area;
};
constexpr City kCities[] = {
    {"Springfield", "IL", "62701", "217"}, {"Riverton", "WY", "82501", "307"},
    {"Fairview", "OR", "97024", "503"},    {"Greenville", "SC", "29601-1234", "864"},
    {"Madison", "WI", "53703", "608"},     {"Salem", "MA", "01970", "978"},
};

// One demo customer. flags: A active, I inactive, ? neither; X exempt;
// P past due; C holds a credit (a negative past-due amount).
struct CustomerSeed {
  const char* id;
  const char* name;
  const char* addr1;
  const char* addr2;
  int city;
  const char* contact;
  const char* reference;
  const char* flags;
};
constexpr CustomerSeed kCustomers[] = {
    {"ABBOTT", "Abbott Hardware", "12 Elm Street", "", 0, "Jim Abbott", "", "A"},
    {"AB 12", "A & B Plumbing", "455 Canal Road", "Unit 12", 0, "Ann Berry", "Ref AB-12", "AP"},
    {"ACME", "Acme Tool & Die", "1 Industrial Park", "", 1, "R. Coyote", "PO required", "A"},
    {"ALDEN", "Alden Farm Supply", "Route 3 Box 41", "", 2, "", "", "AX"},
    {"ARBOR", "Arbor Tree Service", "880 Oak Lane", "", 3, "Sue Marsh", "", "I"},
    {"BAKER01", "Baker Street Bakery", "221 Baker Street", "", 4, "Tom Baker", "", "A"},
    {"BAKER02", "Baker & Sons Moving", "9 Depot Road", "Dock 4", 4, "", "Net 30", "AP"},
    {"BELL", "Bell County Schools", "300 School Street", "Business Office", 5, "Ms. Grant",
     "Tax exempt cert 4471", "AX"},
    {"BRANDT", "Brandt Auto Body", "17 Mill Road", "", 1, "Karl Brandt", "", "A"},
    {"CARSON", "Carson Dental Group", "62 Main Street", "Suite 200", 0, "Dr. Carson", "", "A"},
    {"CEDAR", "Cedar Hill Apartments", "1000 Cedar Hill Drive", "", 2, "Office", "12 units", "AP"},
    {"CITY", "City of Fairview", "City Hall", "Accounts Payable", 2, "Clerk", "Exempt", "AX"},
    {"COLE", "Cole Insurance Agency", "48 Bank Street", "", 3, "Nat Cole", "", "I"},
    {"CORNER", "Corner Market", "2 Front Street", "", 3, "", "", "A"},
    {"DALE", "Dale's Diner", "Highway 20 West", "", 1, "Dale Evans", "Pays cash", "A"},
    {"DELTA", "Delta Electric Co", "77 Spark Avenue", "", 4, "Les Watt", "", "AP"},
    {"DOVER", "Dover Veterinary Clinic", "15 Pasture Road", "", 5, "Dr. Hale", "", "A"},
    {"EAGLE", "Eagle Printing", "505 Press Street", "", 0, "Jo Ink", "", "AC"},
    {"EASTON", "Easton Public Library", "1 Library Plaza", "", 5, "Head Librarian", "Exempt", "AX"},
    {"FIELD", "Field & Stream Outfitters", "31 River Road", "", 1, "Hank Field", "", "?"},
    {"FOSTER", "Foster Landscaping", "Box 88", "", 2, "Pat Foster", "Seasonal", "I"},
    {"GARCIA", "Garcia Family Restaurant", "19 Plaza Way", "", 3, "Rosa Garcia", "", "A"},
    {"GLEN", "Glen Oaks Golf Club", "1 Fairway Drive", "Pro Shop", 4, "Bob Putt", "", "AP"},
    {"HARBOR", "Harbor View Marina", "Pier 7", "", 5, "Cap. Reyes", "Slip rental", "A"},
    {"HILL", "Hillside Nursing Home", "400 Summit Avenue", "", 0, "Admin", "", "AX"},
    {"IVY", "Ivy League Tutoring", "8 College Street", "", 4, "", "", "A"},
    {"JONES", "Jones Trucking", "2200 Freight Road", "Gate B", 1, "Bill Jones", "", "AP"},
    {"KELLER", "Keller Carpet Cleaning", "63 Weave Street", "", 3, "Amy Keller", "", "A"},
    {"LAKE", "Lakeside Bait & Tackle", "Lake Road", "", 2, "", "", "I"},
    {"MAPLE", "Maple Leaf Motel", "900 Highway 9", "", 2, "Front Desk", "24 rooms", "A"},
    {"MILLER", "Miller Feed & Grain", "3 Elevator Road", "", 1, "Joe Miller", "", "A"},
    {"NORTH", "North Star Realty", "10 North Street", "Second Floor", 5, "Ida Star", "", "A"},
    {"OAK", "Oak Street Pharmacy", "120 Oak Street", "", 0, "Pharmacist", "", "AP"},
    {"PARK", "Park Avenue Florist", "44 Park Avenue", "", 4, "Lily Park", "", "A"},
    {"QUINN", "Quinn Law Offices", "1 Court Square", "Suite 3", 5, "M. Quinn", "Retainer", "A"},
    {"RIVER", "Riverside Church", "700 River Road", "", 1, "Treasurer", "Exempt", "IX"},
    {"SMITH", "Smith & Wesson Lock", "5 Key Street", "", 3, "Al Smith", "", "A"},
    {"TOWN", "Town & Country Realty", "81 Main Street", "", 2, "", "", "AP"},
    {"VALLEY", "Valley Medical Supply", "2 Health Park", "", 4, "Orders", "", "A"},
    {"WEST", "Westside Laundromat", "600 West Avenue", "", 0, "Lou West", "", "A"},
};

struct CategorySeed {
  const char* title;
  double factor;
  const char* taxable;
  int summary;
  int autodate;            // -1 .. 30 as stored; meaningful with autobill only
  const char* autobillTo;  // the customer's ID, "" for none
};
constexpr CategorySeed kCategories[] = {
    {"PAYMENT - CHECK", -1.0, "N", 1, 0, ""},
    {"PAYMENT - CASH", -1.0, "N", 1, 0, ""},
    {"LABOR - HOURLY", 35.0, "N", 7, 0, ""},
    {"LABOR - OVERTIME", 52.5, "N", 7, 0, ""},
    {"PARTS", 1.0, "Y", 8, 0, ""},
    {"*", 0, "", 0, 0, ""},
    {"EQUIPMENT RENTAL - PER DAY", 45.0, "Y", 9, 0, ""},
    {"MONTHLY RENT", 650.0, "N", 9, 1, "ACME"},
    {"DELIVERY - LOCAL", 12.5, "Y", 10, 0, ""},
    {"DELIVERY - FREIGHT", 1.0, "Y", 10, 0, ""},
    {"OFFICE SUPPLIES", 1.0, "Y", 11, 0, ""},
    {"SERVICE CONTRACT", 89.95, "N", 12, 15, "BAKER01"},
    {"STORAGE - MONTHLY", 40.0, "N", 13, 27, "CARSON"},
    {"*", 0, "", 0, 0, ""},
    {"*", 0, "", 0, 0, ""},
    {"CONSULTING", 75.0, "N", 14, 0, ""},
    {"TRAINING - PER DAY", 120.0, "N", 15, 0, ""},
    {"RETURNED CHECK FEE", 25.0, "N", 16, 0, ""},
    {"WARRANTY REPAIR", 0.0, "N", 7, 0, ""},
    {"FINANCE CHARGE", 1.0, "N", 22, 0, ""},
    {"LATE PAYMENT CHARGE", 1.5, "N", 22, 30, ""},
    {"CREDIT MEMO", -1.0, "N", 23, 0, ""},
    {"APPLIED CREDIT", -1.0, "N", 6, 0, ""},
    {"SALES TAX ADJUSTMENT", -1.0, "N", 4, -1, ""},
    {"SERVICE CHARGE REVERSAL", -1.0, "N", 5, 0, ""},
};
constexpr int kSeededCategories = static_cast<int>(std::size(kCategories));

// Names of the charge categories; the six income names are the defaults.
const std::map<int, std::string> kSummaryNames = {
    {7, "LABOR"},
    {8, "PARTS"},
    {9, "RENTALS"},
    {10, "DELIVERY"},
    {11, "SUPPLIES"},
    {12, "SERVICE CONTRACTS"},
    {13, "STORAGE"},
    {14, "CONSULTING"},
    {15, "TRAINING"},
    {16, "FEES"},
    {21, "SALES TAX CHARGED"},
    {22, "FINANCE CHARGES"},
    {23, "CREDITS"},
};

std::string Digits(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// SUMNO in the form category maintenance writes ("7  ") for odd category
// numbers and in the form the adjustment writes (" 7 ") for even ones.
std::string SumnoText(int summary, int number) {
  std::string digits = std::to_string(summary);
  return number % 2 == 1 ? digits : " " + digits;
}

std::string Phone(const City& c, int i) {
  return "(" + std::string(c.area) + ") 555-" + Digits(1000 + i * 37 % 9000, 4);
}

// The summary table as the office named it.
SummaryTable DemoSummaryTable() {
  SummaryTable summary = DefaultSummaryTable();
  for (const auto& [number, name] : kSummaryNames)
    summary[static_cast<size_t>(number - 1)].SUMNAME = name;
  return summary;
}

bool Put(FileSystem& fs, std::string_view name, std::string_view bytes, std::string* error) {
  if (fs.ReplaceWhole(name, bytes)) return true;
  if (error) *error = "cannot write " + std::string(name) + ": " + fs.LastError();
  return false;
}

SystemRecord DemoSystemRecord() {
  SystemRecord r = SystemRecord::NewFile();
  r.COMPANY = "Harbor Supply Company";
  r.ADDR1 = "100 Main Street";
  r.ADDR2 = "";
  r.CITY = "Springfield";
  r.STATE = "IL";
  r.ZIP = "62701-0100";
  r.PHONE = "(217) 555-0100";
  r.DATAPATH = "";
  r.DISPLAY = "C";
  r.LASTSTMT = 1041;
  r.TAXRATE = kTaxRate;
  r.MINPAYFACTOR = 0.1;
  r.MINPAYAMOUNT = 10;
  return r;
}

// The customers a larger installation has past the demo's own: a family
// name, a trade and a form of business make the name, and the family name
// with the customer's number the ID ("WEBER00041"): capitals, at most 12
// characters, never the key of another customer (the demo's own IDs carry
// at most two digits). Every one active.
constexpr const char* kFamilies[] = {
    "Adams",  "Bishop", "Brooks", "Chen",   "Cruz",   "Dalton", "Dixon", "Duncan",
    "Ellis",  "Ferris", "Fisher", "Flores", "Grant",  "Greer",  "Hale",  "Hayes",
    "Holt",   "Hughes", "Ingram", "Jensen", "Kane",   "Kim",    "Lang",  "Larsen",
    "Lopez",  "Lowe",   "Mason",  "Moreno", "Nash",   "Nolan",  "Novak", "Olsen",
    "Ortiz",  "Patel",  "Perry",  "Porter", "Price",  "Reed",   "Reyes", "Rhodes",
    "Rivera", "Ross",   "Russo",  "Sato",   "Shaw",   "Silva",  "Stone", "Swan",
    "Tanaka", "Tate",   "Tucker", "Vance",  "Vargas", "Wade",   "Walsh", "Ward",
    "Weber",  "Wells",  "Wolfe",  "Wong",   "Wyatt",  "Yates",  "Young", "Zimmer",
};
constexpr const char* kTrades[] = {
    "Appliance", "Auto Parts", "Bakery",   "Bicycles", "Books",     "Builders", "Cabinets",
    "Catering",  "Cleaners",   "Clinic",   "Coffee",   "Concrete",  "Dairy",    "Design",
    "Drywall",   "Electric",   "Fencing",  "Flooring", "Florist",   "Foods",    "Furniture",
    "Glass",     "Grocery",    "Hardware", "Heating",  "Insurance", "Kennels",  "Landscape",
    "Lumber",    "Machine",    "Marine",   "Masonry",  "Motors",    "Music",    "Nursery",
    "Optical",   "Paving",     "Pharmacy", "Photo",    "Plumbing",  "Printing", "Realty",
    "Roofing",   "Signs",      "Sporting", "Tire",     "Travel",    "Welding",
};
constexpr const char* kForms[] = {
    "",      " Co",   " Inc",   " & Sons", " LLC",   " Ltd",
    " Bros", " Shop", " Works", " Supply", " Group", " & Daughters",
};
constexpr const char* kStreets[] = {
    "Commerce Street", "Market Street", "Mill Road", "Station Road", "High Street",
    "Bridge Street",   "Lake Avenue",   "Park Road", "Depot Street", "Church Street",
};
constexpr int kNameCount =
    static_cast<int>(std::size(kFamilies) * std::size(kTrades) * std::size(kForms));
static_assert(kNameCount >= kMaxRecords, "every added customer has a name of its own");

// Customer i (0-based, past the demo's own).
CustomerRecord AddedCustomer(int i) {
  // A permutation of the names (the step is prime to their count), so that
  // customers of neighbouring numbers differ in family name and trade.
  const int k = static_cast<int>((static_cast<long long>(i) * 40507) % kNameCount);
  const int families = static_cast<int>(std::size(kFamilies));
  const int trades = static_cast<int>(std::size(kTrades));
  const std::string family = kFamilies[k % families];
  const City& city = kCities[static_cast<size_t>(i) % std::size(kCities)];
  CustomerRecord c;
  c.TID = ToUpper(family.substr(0, 7)) + Digits(i + 1, 5);
  c.NAME = family + " " + kTrades[k / families % trades] + kForms[k / families / trades];
  c.ADDR1 = std::to_string(10 + i % 1990) + " " +
            kStreets[static_cast<size_t>(i / 7) % std::size(kStreets)];
  if (i % 5 == 2) c.ADDR2 = "Suite " + std::to_string(100 + i % 400);
  c.CITY = city.city;
  c.STATE = city.state;
  c.ZIP = city.zip;
  c.TELE = Phone(city, i);
  c.ACTIVE = "A";
  c.EXEMPT = i % 9 == 4 ? "Y" : "N";
  return c;
}

// What entry checks a typed transaction against: the books of the
// installation.
struct EntryPlan {
  std::vector<CustomerRecord> customers;  // at least one
  std::vector<TransCatRecord> categories;
  SummaryTable summary;
  double taxRate = 0;
};

// Whether the operator corrects a mistake now and then before posting.
enum class Corrections { kSome, kNone };

// n transactions of one month as the entry screen saves them: typed as
// positive amounts, the amount from the category's factor, sales tax by the
// rule, the category title as description, a check number for payments;
// TRANSID = record number; not posted, not billed. With kSome corrections
// now and then one is marked deleted, as the operator corrects a mistake
// before posting.
std::vector<TransactionRecord> EnteredMonth(const EntryPlan& p, int n, uint32_t seed,
                                            std::string_view yymm,
                                            Corrections corrections = Corrections::kSome) {
  n = std::clamp(n, 0, kMaxRecords);
  Random rnd(seed);
  std::vector<int> charges, payments, credits;  // category numbers entry takes
  for (size_t i = 0; i < p.categories.size(); ++i) {
    const TransCatRecord& c = p.categories[i];
    const int number = static_cast<int>(i + 1);
    if (CheckCategoryChoice(number, static_cast<int>(p.categories.size()), &c) !=
            CategoryChoice::kOk ||
        CheckSummaryChoice(c.SummaryNumber(), p.summary) != SummaryChoice::kOk)
      continue;
    const int s = c.SummaryNumber();
    if (s == 1)
      payments.push_back(number);
    else if (IsPaymentOrCredit(s))
      credits.push_back(number);
    else if (c.AUTOBILL != "Y")  // automatic charges come from the billing
      charges.push_back(number);
  }
  // Summary categories typed without a transaction category.
  std::vector<int> bareCharges, bareCredits;
  for (int s = 1; s <= kSummaryCount; ++s) {
    if (CheckSummaryChoice(s, p.summary) != SummaryChoice::kOk) continue;
    if (IsChargeSummary(s)) bareCharges.push_back(s);
    if (s == 6 || s == 23) bareCredits.push_back(s);
  }
  auto pick = [&rnd](const std::vector<int>& from) {
    return from[static_cast<size_t>(rnd.Below(static_cast<int>(from.size())))];
  };

  std::vector<TransactionRecord> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const CustomerRecord& c =
        p.customers[static_cast<size_t>(rnd.Below(static_cast<int>(p.customers.size())))];
    EntryValues v;
    v.tid = c.TID;
    v.date = std::string(yymm) + Digits(1 + (i - 1) * 28 / n, 2);
    // About one in four a payment, one in twelve a credit, the rest charges.
    const int kind = rnd.Below(12);
    const std::vector<int>& from = kind < 3 ? payments : kind == 3 ? credits : charges;
    const TransCatRecord* cat = nullptr;
    if (!from.empty() && rnd.Below(8) != 0) {
      v.transCat = pick(from);
      cat = &p.categories[static_cast<size_t>(v.transCat - 1)];
      v.summaryNo = cat->SummaryNumber();
      const double factor = std::fabs(cat->FACTOR);
      // Payments and credits smaller than the amounts of goods, so that
      // most customers owe something at the end of a month.
      const double most = v.summaryNo == 1 || IsPaymentOrCredit(v.summaryNo) ? 250 : 600;
      v.quantity = factor == 1.0 ? rnd.Amount(5, most) : rnd.Between(1, 16) / 2.0;
      v.amount = CategoryAmount(factor, v.quantity);
      v.descr = TrimBlanks(cat->TITLE);
    } else {
      v.summaryNo = kind < 3 ? 1 : kind == 3 ? pick(bareCredits) : pick(bareCharges);
      v.amount = rnd.Amount(1, 250);
      v.quantity = v.amount;
      v.descr = v.summaryNo == 1 ? "PAYMENT - THANK YOU" : "ADJUSTMENT";
    }
    v.salesTax = SalesTaxFor(v.amount, v.summaryNo, cat, c, p.taxRate);
    if (v.summaryNo == 1)
      v.comment = Digits(1000 + rnd.Below(9000), 4);
    else if (rnd.Below(3) == 0)
      v.comment = "INV " + Digits(40000 + i, 5);
    TransactionRecord t = MakeTransaction(v);
    t.TRANSID = static_cast<int16_t>(i);
    if (corrections == Corrections::kSome && i % 41 == 17) t.DELETED = "0";
    out.push_back(t);
  }
  return out;
}

// The books of the installation in fs, as its files hold them now, and its
// data path in *prefix; the demo's own books for a folder without one.
std::optional<EntryPlan> InstallationBooks(const FileSystem& fs, std::string& prefix,
                                           std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!HasInstallation(fs)) {
    std::vector<CustomerRecord> customers = DemoCustomers(kDefaultCustomers);
    std::vector<TransCatRecord> categories = DemoCategories(kDefaultCategories);
    prefix.clear();
    return EntryPlan{std::move(customers), std::move(categories), DemoSummaryTable(), kTaxRate};
  }
  std::optional<std::string> sys = fs.ReadAll(kSystemFileName);
  if (!sys || sys->size() < kSystemRecordLength)
    return fail(std::string(kSystemFileName) + " cannot be read");
  const SystemSettings settings = DeriveSettings(DecodeSystemRecord(*sys));
  prefix = settings.dataPrefix;
  LedgersLoad load = LoadLedgers(fs, prefix);
  if (!load.ok) return fail(load.error);
  const Ledgers& l = load.ledgers;
  if (l.customers.Count() == 0)
    return fail(prefix + std::string(kCustomerFileName) + " holds no customers");
  EntryPlan books;
  books.customers.reserve(static_cast<size_t>(l.customers.Count()));
  for (int n = 1; n <= l.customers.Count(); ++n) books.customers.push_back(l.Customer(n));
  books.categories.reserve(static_cast<size_t>(l.CategoryCount()));
  for (int n = 1; n <= l.CategoryCount(); ++n) books.categories.push_back(l.Category(n));
  books.summary = l.summary;
  books.taxRate = settings.record.TAXRATE;
  return books;
}

// Opening balances of the customers brought in from the old books.
bool Open(FileSystem& fs, const std::vector<OpeningBalance>& entries, std::string* error) {
  if (entries.empty()) return true;
  OpeningResult r = SaveOpeningBalances(fs, "", entries, "891231");
  if (!r && error) *error = "opening balances: " + r.error;
  return r.ok;
}

// Posts every transaction of the file that posting takes; the questioned
// ones are answered "Y".
bool Post(FileSystem& fs, std::string_view file, std::string* error) {
  PlanResult planned = PlanPosting(fs, "", file);
  if (!planned.ok) {
    if (error) *error = "posting " + std::string(file) + ": " + planned.error;
    return false;
  }
  for (PlanItem& item : planned.plan.items) item.post = item.refusal == Refusal::kNone;
  PostingResult r = RunPosting(fs, planned.plan, 'A');
  if (!r && error) *error = "posting " + std::string(file) + ": " + r.error;
  return r.ok;
}

// The month's billing as the billing screen runs it: the automatic and
// late charges into the month's file, statements into NAME.STM.
bool Bill(FileSystem& fs, std::string_view file, std::string_view name, std::string_view date,
          std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "billing " + std::string(name) + ": " + why;
    return false;
  };
  BillingName checked = CheckBillingName(fs, "", name);
  if (checked.check != NameCheck::kOk) return fail(NameProblem(checked));
  BillingPlanResult planned = PlanBilling(fs, "",
                                          BillingRequest{.date = std::string(date),
                                                         .periodFile = std::string(file),
                                                         .name = checked.name,
                                                         .today = std::string(date)});
  if (!planned) return fail(planned.error);
  BillingResult r = RunBilling(fs, planned.plan);
  if (!r) return fail(r.error);
  return true;
}

// JANFEB90.TRN: both months appended into one file, as the merge of the
// utility program leaves them (records and flags copied, TRANSIDs repeat).
bool MergedCopy(FileSystem& fs, std::string* error) {
  std::optional<std::string> jan = fs.ReadAll("JAN90.TRN");
  std::optional<std::string> feb = fs.ReadAll("FEB90.TRN");
  if (!jan || !feb) {
    if (error) *error = "cannot read the months for JANFEB90.TRN: " + fs.LastError();
    return false;
  }
  return Put(fs, "JANFEB90.TRN", *jan + *feb, error);
}

}  // namespace

std::vector<CustomerRecord> DemoCustomers(int count) {
  std::vector<CustomerRecord> out;
  count = std::clamp(count, 1, kMaxRecords);
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CustomerRecord c;
    if (i < static_cast<int>(std::size(kCustomers))) {
      const CustomerSeed& s = kCustomers[i];
      const City& city = kCities[s.city];
      c.TID = s.id;
      c.NAME = s.name;
      c.ADDR1 = s.addr1;
      c.ADDR2 = s.addr2;
      c.CITY = city.city;
      c.STATE = city.state;
      c.ZIP = city.zip;
      c.TELE = Phone(city, i);
      std::string flags = s.flags;
      c.ACTIVE = flags[0] == '?' ? " " : std::string(1, flags[0]);
      c.EXEMPT = flags.find('X') != std::string::npos ? "Y" : "N";
      c.CONTACT = s.contact;
      c.REFERENCE = s.reference;
    } else {
      c = AddedCustomer(i);
    }
    c.TID = ToUpper(c.TID);
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const CustomerRecord& a, const CustomerRecord& b) {
    return RemoveBlanks(a.TID) < RemoveBlanks(b.TID);
  });
  return out;
}

std::vector<TransCatRecord> DemoCategories(int count, int customerCount) {
  const std::vector<CustomerRecord> customers = DemoCustomers(customerCount);
  auto activeCustomer = [&](std::string_view id) {
    for (const CustomerRecord& c : customers)
      if (RemoveBlanks(c.TID) == id && c.IsActive()) return true;
    return false;
  };
  std::vector<TransCatRecord> out;
  for (int i = 0; i < std::max(count, 0); ++i) {
    const int number = i + 1;
    if (i >= kSeededCategories) {
      // Further categories: miscellaneous charges and, every fifth, a
      // placeholder.
      if (number % 5 == 0) {
        out.push_back(TransCatRecord::Placeholder());
        continue;
      }
      TransCatRecord r;
      r.TITLE = "MISC CHARGE " + std::to_string(number);
      r.FACTOR = 1.0;
      r.TAXABLE = number % 2 ? "Y" : "N";
      r.AUTOBILL = "N";
      r.SUMNO = SumnoText(7 + number % 10, number);
      r.ACTIVE = "A";
      r.BILLED = "1";
      out.push_back(r);
      continue;
    }
    const CategorySeed& s = kCategories[i];
    if (std::string_view(s.title) == "*") {
      out.push_back(TransCatRecord::Placeholder());
      continue;
    }
    TransCatRecord r;
    r.TITLE = s.title;
    r.FACTOR = s.factor;
    r.TAXABLE = s.taxable;
    // Automatic billing goes to an active customer, named without blanks
    // (in a small installation the customer may not be there: no billing).
    const bool autobill = activeCustomer(s.autobillTo);
    r.AUTOBILL = autobill ? "Y" : "N";
    r.BILLTO = autobill ? s.autobillTo : "";
    r.SUMNO = SumnoText(s.summary, number);
    r.ACTIVE = "A";
    r.BILLED = autobill ? "0" : "1";
    r.AUTODATE = static_cast<int16_t>(s.autodate);
    out.push_back(r);
  }
  return out;
}

std::vector<TransactionRecord> MakeTransactions(int n, uint32_t seed, std::string_view yymm,
                                                int customerCount, int categoryCount) {
  n = std::clamp(n, 0, kMaxRecords);
  Random rnd(seed);
  const std::vector<CustomerRecord> customers = DemoCustomers(customerCount);
  const std::vector<TransCatRecord> categories = DemoCategories(categoryCount, customerCount);
  std::vector<int> usable;    // category numbers that are no placeholder
  std::vector<int> payments;  // those of them that are payments
  for (size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].IsPlaceholder()) continue;
    usable.push_back(static_cast<int>(i + 1));
    if (categories[i].SummaryNumber() == 1) payments.push_back(static_cast<int>(i + 1));
  }

  // The eight flag combinations (posted, billed, deleted), "0" = yes.
  static constexpr const char* kCombos[8][3] = {{"0", "0", "1"}, {"0", "1", "1"}, {"1", "1", "1"},
                                                {"0", "0", "0"}, {"1", "0", "1"}, {"1", "1", "0"},
                                                {"0", "1", "0"}, {"1", "0", "0"}};

  std::vector<TransactionRecord> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    TransactionRecord t;
    const CustomerRecord& c =
        customers[static_cast<size_t>(rnd.Below(static_cast<int>(customers.size())))];
    t.TID = c.TID;
    int day = 1 + static_cast<int>((static_cast<long long>(i - 1) * 28) / std::max(n, 1));
    t.TDATE = std::string(yymm) + Digits(day, 2);
    t.TRANSID = static_cast<int16_t>(i);

    int summary = 0;
    int category = 0;
    if (i <= kSummaryCount || usable.empty() || rnd.Below(6) == 0) {
      // Some transactions carry no category: the first 23 go to each
      // summary category once, so every one of them has something.
      summary = i <= kSummaryCount ? i : rnd.Between(1, kSummaryCount);
      double amount = rnd.Amount(1, 250);
      t.TOTAL = summary < 7 || summary == 23 ? -amount : amount;
      t.QUANTITY = amount;
      t.DESCR = summary == 1 ? "PAYMENT - THANK YOU" : "ADJUSTMENT";
    } else {
      // About one in four is a payment.
      const std::vector<int>& from = !payments.empty() && rnd.Below(4) == 0 ? payments : usable;
      category = from[static_cast<size_t>(rnd.Below(static_cast<int>(from.size())))];
      const TransCatRecord& cat = categories[static_cast<size_t>(category - 1)];
      summary = cat.SummaryNumber();
      double quantity;
      if (cat.FACTOR == 1.0 || cat.FACTOR == -1.0)
        quantity = rnd.Amount(5, 600);
      else if (cat.AUTOBILL == "Y")
        quantity = 1;  // one month of rent, contract or storage
      else
        quantity = rnd.Between(1, 16) / 2.0;  // hours, days, units, halves too
      t.QUANTITY = quantity;
      t.TOTAL = RoundToCents(cat.FACTOR * quantity);
      t.DESCR = TrimBlanks(cat.TITLE);
      if (cat.TAXABLE == "Y" && c.EXEMPT != "Y") t.SALESTAX = RoundToCents(t.TOTAL * kTaxRate);
    }
    t.SUMMARYNO = static_cast<float>(summary);
    t.TRANSCAT = static_cast<float>(category);
    if (summary == 1)
      t.COMMENT = "CK " + Digits(1000 + rnd.Below(9000), 4);
    else if (rnd.Below(3) == 0)
      t.COMMENT = "INV " + Digits(40000 + i, 5) + "  ";  // trailing blanks as typed
    // Every combination of the flags occurs early on; later ones are mostly
    // posted and billed; now and then a flag holds a blank.
    int combo = i > kSummaryCount && i <= kSummaryCount + 8 ? i - kSummaryCount - 1
                : rnd.Below(10) < 7                         ? 0
                                                            : rnd.Below(8);
    t.POSTED = kCombos[combo][0];
    t.BILLED = kCombos[combo][1];
    t.DELETED = kCombos[combo][2];
    if (i % 97 == 50) t.BILLED = " ";
    out.push_back(t);
  }
  return out;
}

std::string TransactionFileBytes(const std::vector<TransactionRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kTransactionRecordLength);
  for (const TransactionRecord& r : records) bytes += EncodeTransaction(r);
  return bytes;
}

bool HasInstallation(const FileSystem& fs) {
  return fs.Exists(kSystemFileName);
}

bool WriteLargeTransactionFile(FileSystem& fs, int n, uint32_t seed, std::string* error) {
  std::string prefix;
  std::optional<EntryPlan> books = InstallationBooks(fs, prefix, error);
  if (!books) return false;
  return Put(fs, prefix + std::string(kLargeFileName),
             TransactionFileBytes(EnteredMonth(*books, n, seed + 3, "9003", Corrections::kNone)),
             error);
}

bool WriteDemoInstallation(FileSystem& fs, const DemoOptions& o, std::string* error) {
  // The master files as an office sets them up: customers without amounts,
  // categories without totals, the summary categories named.
  std::vector<CustomerRecord> customers = DemoCustomers(o.customers);
  std::vector<OpeningBalance> opening;
  for (size_t i = 0; i < customers.size(); ++i) {
    CustomerRecord& c = customers[i];
    for (const CustomerSeed& s : kCustomers) {
      if (ToUpper(s.id) != c.TID) continue;
      const std::string flags = s.flags;
      OpeningBalance b;
      b.tid = c.TID;
      if (flags.find('P') != std::string::npos) {
        // Brought in from the old books a month behind; late charges apply.
        b.pastDue = RoundToCents(25.0 + static_cast<double>(i) * 13.37);
        b.balance = RoundToCents(40.0 + static_cast<double>(i) * 2.5);
        c.LATECHG = kLateChargeRate;
        opening.push_back(b);
      } else if (flags.find('C') != std::string::npos) {
        b.balance = -kPrepayment;  // paid ahead: a credit balance
        opening.push_back(b);
      }
    }
  }
  std::string customerBytes;
  for (const CustomerRecord& c : customers) customerBytes += EncodeCustomer(c);
  const std::vector<TransCatRecord> categories = DemoCategories(o.categories, o.customers);
  std::string categoryBytes;
  for (const TransCatRecord& c : categories) categoryBytes += EncodeTransCat(c);
  const SummaryTable summary = DemoSummaryTable();
  std::string summaryBytes;
  for (const SummaryCatRecord& r : summary) summaryBytes += EncodeSummaryCat(r);

  const SystemRecord sys = DemoSystemRecord();
  EntryPlan entries{customers, categories, summary, sys.TAXRATE};
  const std::vector<TransactionRecord> jan = EnteredMonth(entries, 180, o.seed, "9001");
  const std::vector<TransactionRecord> feb = EnteredMonth(entries, 220, o.seed + 1, "9002");
  const std::vector<TransactionRecord> mar = EnteredMonth(entries, 160, o.seed + 2, "9003");

  // Then January and February as the office ran them: entered, posted,
  // billed at the month's end; March entered and waiting for its posting
  // and billing. RELK.SYS goes first (the billing keeps its statement
  // number there) and is taken away again when a step fails, so that an
  // installation that stopped half-way is not taken for a complete one.
  const bool done =
      Put(fs, kSystemFileName, EncodeSystemRecord(sys), error) &&
      Put(fs, kCustomerFileName, customerBytes, error) &&
      Put(fs, kTransCatFileName, categoryBytes, error) &&
      Put(fs, kSummaryFileName, summaryBytes, error) && Open(fs, opening, error) &&
      Put(fs, "JAN90.TRN", TransactionFileBytes(jan), error) && Post(fs, "JAN90.TRN", error) &&
      Bill(fs, "JAN90.TRN", "JAN90", "900131", error) &&
      Put(fs, "FEB90.TRN", TransactionFileBytes(feb), error) && Post(fs, "FEB90.TRN", error) &&
      Bill(fs, "FEB90.TRN", "FEB90", "900228", error) &&
      Put(fs, "MAR90.TRN", TransactionFileBytes(mar), error) && MergedCopy(fs, error) &&
      (o.largeTransactions <= 0 ||
       WriteLargeTransactionFile(fs, o.largeTransactions, o.seed, error));
  if (!done) fs.Remove(kSystemFileName);
  return done;
}

}  // namespace relk::demo
