/*
 * Builds the surroundings of a program under test and tears them down again. The temporary folder
 * comes first, since the file system is rooted in it, and the context ties the screen, printer,
 * files, clock and launcher together. Tests put files in the folder, run code against the context,
 * then read back files or the screen.
 */
#include "tests/support/harness.h"

#include <fstream>
#include <random>
#include <sstream>

namespace relk::test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("relk-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
  std::filesystem::path p = path_ / name;
  // Lets a name carry a folder, such as DATA/X, that does not exist yet.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  // A missing file reads as an empty string, just like an empty one; Has tells them apart.
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Has(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

Harness::Harness(ProgramTraits traits, std::vector<bool> launchResults)
    : launcher(std::move(launchResults)),
      ctx(con, printer, fs, clock, launcher, std::move(traits)) {}

void Harness::UseSettings(const SystemRecord& r) {
  ctx.settings = DeriveSettings(r);
  ctx.colours = ctx.settings.monochrome ? ColourScheme::Monochrome() : ColourScheme::Colour();
}

std::string Harness::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = Row(r);
    // The cast matters where char is signed: bytes above 127 would otherwise be negative.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "|\n";
  }
  return out;
}

SystemRecord SampleSystemRecord() {
  SystemRecord r = SystemRecord::NewFile();
  r.COMPANY = "Harbor Supply Company";
  r.ADDR1 = "100 Main Street";
  r.CITY = "Springfield";
  r.STATE = "IL";
  r.ZIP = "62701";
  r.PHONE = "(217) 555-0100";
  r.DISPLAY = "C";
  r.TAXRATE = 0.06;
  return r;
}

}  // namespace relk::test
