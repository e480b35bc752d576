// The steps of the billing plan one by one, and the bytes of whole billings
// held against the hashes of what the billing has always written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "receivables/billing.h"
#include "tests/receivables/billing_fixture.h"
#include "tests/support/installation_files.h"
#include "tools/demo/demo_data.h"

namespace relk::test {
namespace {

// ---- Every file of whole billings, byte for byte ------------------------------

std::string Fnv(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// "path size hash" a line, in path order.
std::string TreeDigest(const TempDir& dir) {
  std::string out;
  for (const auto& [name, bytes] : InstallationFiles(dir))
    out += name + " " + std::to_string(bytes.size()) + " " + Fnv(bytes) + "\n";
  return out;
}

// Plans a billing, answers "Y" to every question of its posting and runs it.
void BillAnsweringYes(FileSystem& fs, std::string_view prefix, BillingRequest request) {
  BillingPlanResult first = PlanBilling(fs, prefix, request);
  ASSERT_TRUE(first.ok) << first.error;
  for (const PlanItem& item : first.plan.posting.items)
    if (!item.questions.empty()) request.postAlso.push_back(item.record);
  BillingPlanResult p = PlanBilling(fs, prefix, request);
  ASSERT_TRUE(p.ok) << p.error;
  BillingResult r = RunBilling(fs, p.plan);
  ASSERT_TRUE(r.ok) << r.error;
}

BillingRequest Request(std::string date, std::string name, std::string period) {
  return BillingRequest{.date = date, .periodFile = period, .name = name, .today = date};
}

// The demo installation (two months billed by the demo writer), then a
// billing that posts MAR90.TRN at mid-month with the late charges, and one
// at its end into a period file not yet there (automatic charges only).
std::string DemoBillings(int customers) {
  TempDir dir;
  FileSystem fs{dir.Path()};
  demo::DemoOptions options;
  options.customers = customers;
  std::string error;
  EXPECT_TRUE(demo::WriteDemoInstallation(fs, options, &error)) << error;
  BillAnsweringYes(fs, "", Request("900315", "MAR90A", "MAR90.TRN"));
  BillAnsweringYes(fs, "", Request("900331", "MAR90B", "APR90.TRN"));
  return TreeDigest(dir);
}

constexpr const char* kDemo40 = R"(APR90.TRN 117 1ce34e48fb90b191
BILLING.HST 412 bb9cd45c88a98fa9
CUSTOMER.MAS 12080 58c30ff3e45f1e96
FEB90.BAK/CUSTOMER.MAS 12080 fe0d60e7fb5610ea
FEB90.BAK/FEB90.TRN 25740 ffbf702d38535004
FEB90.BAK/KEPT.LST 368 fbdf1f2cd104fae5
FEB90.BAK/POSTING.LOG 28165 e74e4c87a78b6fde
FEB90.BAK/RELK.SUM 184 173945ee170ecd01
FEB90.BAK/RELK.SYS 386 a9a4bd0a0b0ec713
FEB90.BAK/SUMMARY.CAT 667 ed02dbd20f8f9755
FEB90.BAK/TRANS.CAT 5025 6be2e83934b774ba
FEB90.BSM 184 6d9fc65870e16c8b
FEB90.PST 29344 4845ec6a26daf34c
FEB90.REG 3160 ef5882794d593124
FEB90.STM 52242 c6285a384d44282f
FEB90.TRN 26793 a04ed000dd6c47e3
JAN90.BAK/CUSTOMER.MAS 12080 a4e031817e73fff6
JAN90.BAK/JAN90.TRN 21060 06d9b63a7c749431
JAN90.BAK/KEPT.LST 368 5a8f913f10588107
JAN90.BAK/POSTING.LOG 23056 203f8ab0dbbd8b06
JAN90.BAK/RELK.SYS 386 d62f3e92d4e5aef3
JAN90.BAK/SUMMARY.CAT 667 c18aec93307eb276
JAN90.BAK/TRANS.CAT 5025 cc52c7407e7d3b61
JAN90.BSM 184 173945ee170ecd01
JAN90.PST 24366 e436644bd41422ce
JAN90.REG 3160 e645738072581914
JAN90.STM 46692 087cb290ae821769
JAN90.TRN 22230 051d350aca95935e
JANFEB90.TRN 49023 7a82f39ec94e3d6e
MAR90.TRN 19890 39c000be2244f991
MAR90A.BAK/CUSTOMER.MAS 12080 0c398300fc0d9bfe
MAR90A.BAK/KEPT.LST 372 c51d6ed0a75bd533
MAR90A.BAK/MAR90.TRN 18720 6c04d26bcfa05875
MAR90A.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90A.BAK/RELK.SUM 184 6bd8feffdcd3bedd
MAR90A.BAK/RELK.SYS 386 9353daaee004b4cc
MAR90A.BAK/SUMMARY.CAT 667 8ac4d40c63efff58
MAR90A.BAK/TRANS.CAT 5025 64bd3a287c3e33d6
MAR90A.BSM 184 118f8b73485f380f
MAR90A.PST 21746 c6d1c1371208d95b
MAR90A.REG 3160 b2b3e515ab03ef08
MAR90A.STM 49408 3a645b04968e8096
MAR90B.BAK/CUSTOMER.MAS 12080 21d57401a6ea74d9
MAR90B.BAK/KEPT.LST 372 02aa8574294e14a8
MAR90B.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90B.BAK/RELK.SUM 184 5c465aa6d1ae407e
MAR90B.BAK/RELK.SYS 386 a3b9730ff3bd036d
MAR90B.BAK/SUMMARY.CAT 667 d18b837ce4a946ad
MAR90B.BAK/TRANS.CAT 5025 70b1373839c7b898
MAR90B.BSM 184 c9610872ada2ef85
MAR90B.PST 131 d1db7287da5975bc
MAR90B.REG 3160 7e5c48f1b49f019d
MAR90B.STM 39588 fb778ab69fb98d44
POSTING.LOG 0 cbf29ce484222325
RELK.SUM 184 401a99ef45c8c68b
RELK.SYS 386 ab6a69927fecb38d
SUMMARY.CAT 667 2c4196bf472b0e7a
TRANS.CAT 5025 b0c86f35b45675c9
)";
constexpr const char* kDemo300 = R"(APR90.TRN 117 1ce34e48fb90b191
BILLING.HST 412 2623253cdda17769
CUSTOMER.MAS 90600 0b5abb1bcfed66ee
FEB90.BAK/CUSTOMER.MAS 90600 e1b1ae691fc98a9f
FEB90.BAK/FEB90.TRN 25740 a51514bd422f5566
FEB90.BAK/KEPT.LST 368 2b423aee960d8861
FEB90.BAK/POSTING.LOG 28165 5026b538211873e4
FEB90.BAK/RELK.SUM 184 9952d19a6e9eb94a
FEB90.BAK/RELK.SYS 386 c12e940c662e5b05
FEB90.BAK/SUMMARY.CAT 667 1f30073024bec019
FEB90.BAK/TRANS.CAT 5025 6be2e83934b774ba
FEB90.BSM 184 8e7281d65e0af23b
FEB90.PST 29606 25e333a383bb392b
FEB90.REG 17538 507679a1de7abd81
FEB90.STM 214303 81d97a0f95123bd0
FEB90.TRN 27027 5bb5cbc07a526b73
JAN90.BAK/CUSTOMER.MAS 90600 c3f2094f18068266
JAN90.BAK/JAN90.TRN 21060 29937ac00deb7857
JAN90.BAK/KEPT.LST 368 f62a9cc1664afeb5
JAN90.BAK/POSTING.LOG 23056 dbf76d3ad065f457
JAN90.BAK/RELK.SYS 386 d62f3e92d4e5aef3
JAN90.BAK/SUMMARY.CAT 667 18752f43b29ce728
JAN90.BAK/TRANS.CAT 5025 cc52c7407e7d3b61
JAN90.BSM 184 9952d19a6e9eb94a
JAN90.PST 24497 2c7979c77bdc878e
JAN90.REG 11534 a967ba13c77d2840
JAN90.STM 136124 5fcd76c7b50e6515
JAN90.TRN 22347 dba8e3f50a2307c0
JANFEB90.TRN 49374 45f828bc76e91178
MAR90.TRN 19890 006a4588f3aec2fa
MAR90A.BAK/CUSTOMER.MAS 90600 b97dff5beae37bc1
MAR90A.BAK/KEPT.LST 372 fae88e6da682545d
MAR90A.BAK/MAR90.TRN 18720 d4a4cdd9ff1d2e47
MAR90A.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90A.BAK/RELK.SUM 184 068c44f0b4862642
MAR90A.BAK/RELK.SYS 386 4c31bf6ce40d5ec1
MAR90A.BAK/SUMMARY.CAT 667 6b2bcad25994bcf9
MAR90A.BAK/TRANS.CAT 5025 64bd3a287c3e33d6
MAR90A.BSM 184 ff44b49f2011a01c
MAR90A.PST 21746 52e1ceca05a0f10b
MAR90A.REG 19671 8b891a299d72cf37
MAR90A.STM 239680 c34b6837806153b4
MAR90B.BAK/CUSTOMER.MAS 90600 6c388743c21a6cc0
MAR90B.BAK/KEPT.LST 372 c64236edaadd64f8
MAR90B.BAK/POSTING.LOG 0 cbf29ce484222325
MAR90B.BAK/RELK.SUM 184 d9f423484882576d
MAR90B.BAK/RELK.SYS 386 08e5710f49418e38
MAR90B.BAK/SUMMARY.CAT 667 e591fa3dcfc877ce
MAR90B.BAK/TRANS.CAT 5025 70b1373839c7b898
MAR90B.BSM 184 c9610872ada2ef85
MAR90B.PST 131 d1db7287da5975bc
MAR90B.REG 19671 04ab354a160a1dc8
MAR90B.STM 235145 1752611bc4089f20
POSTING.LOG 0 cbf29ce484222325
RELK.SUM 184 d3c5c82d19bde676
RELK.SYS 386 12b79ed8948e53a0
SUMMARY.CAT 667 498094e3cf429947
TRANS.CAT 5025 b0c86f35b45675c9
)";
constexpr const char* kSmall = R"(DATA/BILLING.HST 206 2a295d8a2387f88c
DATA/CUSTOMER.MAS 1510 770ec331ba9796f6
DATA/JUNE.TRN 819 c81d3fe5b38e448b
DATA/JUNE26.BAK/CUSTOMER.MAS 1510 57d6727a68ff9310
DATA/JUNE26.BAK/JUNE.TRN 351 b889acf040bc4ebf
DATA/JUNE26.BAK/KEPT.LST 402 247c1273dc5f62af
DATA/JUNE26.BAK/MAY.TRN 117 65bae43333f0e69f
DATA/JUNE26.BAK/POSTING.LOG 524 31896ed5cb9c6233
DATA/JUNE26.BAK/RELK.SYS 386 c0b1a7f1e2810219
DATA/JUNE26.BAK/SUMMARY.CAT 667 190b66c0d334003f
DATA/JUNE26.BAK/TRANS.CAT 2010 285dbe3a40032ec2
DATA/JUNE26.BSM 184 3b91686027b164f3
DATA/JUNE26.PST 1179 c539ab4fe2650a55
DATA/JUNE26.REG 237 981bced3a24c9f4b
DATA/JUNE26.STM 2962 46657a9ce233e676
DATA/MAY.TRN 117 65be683333f3fcc2
DATA/POSTING.LOG 0 cbf29ce484222325
DATA/RELK.SUM 184 3b91686027b164f3
DATA/SUMMARY.CAT 667 fa86d319d4f04e59
DATA/TRANS.CAT 2010 d9c92e97c563c091
RELK.SYS 386 30954fac803a8c59
)";

TEST(BillingBytes, DemoInstallationBillingsWriteWhatTheyAlwaysWrote) {
  EXPECT_EQ(DemoBillings(40), kDemo40);
  EXPECT_EQ(DemoBillings(300), kDemo300);
}

// The small installation with a posting to answer, a log entry of a file
// that is gone and one of a customer that is gone.
TEST(BillingBytes, SmallInstallationBillingWritesWhatItAlwaysWrote) {
  BillingHarness h;
  h.WritePeriod();
  h.WriteHistory({"260515"});
  std::string log = h.File("POSTING.LOG");
  log += EncodePostingLogEntry(
      {"GONE.TRN", 4, EncodeTransaction(Txn(4, "A100", 12, 0, 9, 1, 1, "SERVICE", "011"))});
  log += EncodePostingLogEntry(
      {"MAY.TRN", 1, EncodeTransaction(Txn(1, "Z999", 7, 0, 9, 1, 1, "SERVICE", "011"))});
  h.Write("POSTING.LOG", log);
  BillAnsweringYes(h.fs, kPrefix, h.Request("260630"));
  EXPECT_EQ(TreeDigest(h.dir), kSmall);
}

}  // namespace
}  // namespace relk::test
