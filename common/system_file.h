// RELK.SYS: the one 386-byte record of an installation's settings, what a
// program keeps after loading it, and loading and saving it.
#pragma once

#include <string>
#include <string_view>

#include "common/codec.h"
#include "common/record_file.h"

namespace relk {

struct Context;

inline constexpr std::string_view kSystemFileName = "RELK.SYS";
inline constexpr size_t kSystemRecordLength = 386;

// The layout of RELK.SYS, for the codec and for writers that change one
// field of the stored record and keep every other byte.
namespace system_layout {
inline constexpr TextField COMPANY{0, 30};
inline constexpr TextField ADDR1{30, 29};
inline constexpr TextField ADDR2{59, 29};
inline constexpr TextField CITY{88, 25};
inline constexpr TextField STATE{113, 15};
inline constexpr TextField ZIP{128, 10};
inline constexpr TextField PHONE{138, 14};
inline constexpr TextField DATAPATH{152, 20};
inline constexpr TextField DISPLAY{172, 1};
inline constexpr TextField PREPRINTED{173, 1};
inline constexpr TextField STMTFORMAT{174, 1};
inline constexpr DoubleField LASTSTMT{175};
inline constexpr DoubleField TAXRATE{183};
inline constexpr TextField DATEFORMAT{191, 1};
inline constexpr TextField CURRENCY{192, 2};
inline constexpr TextField FOOTER1{194, 30};
inline constexpr TextField FOOTER2{224, 30};
inline constexpr TextField BILLHEADER{254, 12};
inline constexpr TextField LATE1{266, 30};
inline constexpr TextField LATE2{296, 30};
inline constexpr DoubleField FIELD21{326};
inline constexpr DoubleField MINPAYFACTOR{334};
inline constexpr DoubleField MINPAYAMOUNT{342};
inline constexpr TextField IDTITLE{350, 8};
inline constexpr TextField IDABBREV{358, 3};
inline constexpr TextField FIELD26{361, 1};
inline constexpr TextField RESERVED{362, 24};
}  // namespace system_layout

// The 27 fields in storage order.
struct SystemRecord {
  std::string COMPANY;      // 1
  std::string ADDR1;        // 2
  std::string ADDR2;        // 3
  std::string CITY;         // 4
  std::string STATE;        // 5
  std::string ZIP;          // 6
  std::string PHONE;        // 7
  std::string DATAPATH;     // 8
  std::string DISPLAY;      // 9  "M" or "C"
  std::string PREPRINTED;   // 10 "Y" or "N"
  std::string STMTFORMAT;   // 11 "A".."J" or "X"
  double LASTSTMT = 0;      // 12
  double TAXRATE = 0;       // 13
  std::string DATEFORMAT;   // 14 "A" or "B"
  std::string CURRENCY;     // 15
  std::string FOOTER1;      // 16
  std::string FOOTER2;      // 17
  std::string BILLHEADER;   // 18
  std::string LATE1;        // 19
  std::string LATE2;        // 20
  double FIELD21 = 0;       // 21 carried unchanged
  double MINPAYFACTOR = 0;  // 22
  double MINPAYAMOUNT = 0;  // 23
  std::string IDTITLE;      // 24
  std::string IDABBREV;     // 25
  std::string FIELD26;      // 26 carried unchanged (one byte)
  // 27: reserved, always written as blanks

  // The values of a new system file.
  static SystemRecord NewFile();
};

SystemRecord DecodeSystemRecord(std::string_view bytes);  // at least 386 bytes
std::string EncodeSystemRecord(const SystemRecord& r);    // exactly 386 bytes

// What a program keeps after loading RELK.SYS.
struct SystemSettings {
  SystemRecord record;
  std::string companyName;  // trimmed
  std::string dataPrefix;   // every blank removed
  char displayCode = 'M';
  bool monochrome = true;
  char dateFormat = 'A';
  std::string currency;
  std::string idTitle;             // capitals, trimmed
  std::string idTitleCapitalised;  // Customer
  std::string idTitleLower;        // customer
  std::string idAbbrev;            // capitals, trimmed

  // Full name of a data file: the prefix directly in front of the name.
  std::string DataFile(std::string_view name) const { return dataPrefix + std::string(name); }
};

SystemSettings DeriveSettings(const SystemRecord& r);

enum class SystemLoad {
  kLoaded,
  kKeptSettings,  // the file could not be read: the settings kept their values
};

// Loads RELK.SYS into ctx.settings and switches the colour scheme. When the
// file is missing ("A SYSTEM file has not been found!!") or shorter than 386
// bytes (the message that names the conversion program) the message is
// shown, a key awaited and the program ends (ProgramExit). A file that is
// there but cannot be read leaves the settings as they were; every caller
// goes on with them, so the outcome is for those that want to know.
SystemLoad LoadSystemFile(Context& ctx);
// Writes the record through a temporary file and an atomic rename. On
// failure the old file is untouched and the result says why.
WriteResult SaveSystemFile(Context& ctx, const SystemRecord& r);

}  // namespace relk
