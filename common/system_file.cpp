/*
 * Turns the 386-byte system record into the settings a program runs with, and back. On loading,
 * the bytes pass the file checks, are decoded, have their data path tested and go through
 * DeriveSettings into ctx.settings, which then picks the colour scheme. A failed check shows a
 * message and throws ProgramExit, while a failed read goes on with the settings already in ctx.
 * Saving encodes the record and replaces the file, but leaves ctx.settings alone until the values
 * are loaded or derived again.
 */
#include "common/system_file.h"

#include <algorithm>

#include "common/context.h"
#include "common/screen.h"

namespace relk {

namespace sys = system_layout;

// Fields not set here stay empty or 0. An empty DATAPATH gives an empty prefix, so data file names
// get no folder in front.
SystemRecord SystemRecord::NewFile() {
  SystemRecord r;
  r.DISPLAY = "M";
  r.PREPRINTED = "N";
  r.STMTFORMAT = "C";
  r.DATEFORMAT = "A";
  r.CURRENCY = "$ ";
  r.FOOTER1 = "Thank You For Your Business";
  r.FOOTER2 = "%";
  r.BILLHEADER = "STATEMENT";
  r.LATE1 = "Your Account Is Past Due";
  r.LATE2 = "Please Give It Your Attention";
  r.IDTITLE = "CUSTOMER";
  r.IDABBREV = "CUS";
  r.FIELD26 = " ";
  return r;
}

// The reserved tail, bytes 362 to 385, is not read, so its contents are lost when a decoded record
// is encoded again. A field read here needs its Put in EncodeSystemRecord, or a save would blank
// it.
SystemRecord DecodeSystemRecord(std::string_view b) {
  SystemRecord r;
  r.COMPANY = Get(b, sys::COMPANY);
  r.ADDR1 = Get(b, sys::ADDR1);
  r.ADDR2 = Get(b, sys::ADDR2);
  r.CITY = Get(b, sys::CITY);
  r.STATE = Get(b, sys::STATE);
  r.ZIP = Get(b, sys::ZIP);
  r.PHONE = Get(b, sys::PHONE);
  r.DATAPATH = Get(b, sys::DATAPATH);
  r.DISPLAY = Get(b, sys::DISPLAY);
  r.PREPRINTED = Get(b, sys::PREPRINTED);
  r.STMTFORMAT = Get(b, sys::STMTFORMAT);
  r.LASTSTMT = Get(b, sys::LASTSTMT);
  r.TAXRATE = Get(b, sys::TAXRATE);
  r.DATEFORMAT = Get(b, sys::DATEFORMAT);
  r.CURRENCY = Get(b, sys::CURRENCY);
  r.FOOTER1 = Get(b, sys::FOOTER1);
  r.FOOTER2 = Get(b, sys::FOOTER2);
  r.BILLHEADER = Get(b, sys::BILLHEADER);
  r.LATE1 = Get(b, sys::LATE1);
  r.LATE2 = Get(b, sys::LATE2);
  r.FIELD21 = Get(b, sys::FIELD21);
  r.MINPAYFACTOR = Get(b, sys::MINPAYFACTOR);
  r.MINPAYAMOUNT = Get(b, sys::MINPAYAMOUNT);
  r.IDTITLE = Get(b, sys::IDTITLE);
  r.IDABBREV = Get(b, sys::IDABBREV);
  r.FIELD26 = Get(b, sys::FIELD26);
  return r;
}

std::string EncodeSystemRecord(const SystemRecord& r) {
  std::string b(kSystemRecordLength, ' ');
  Put(b, sys::COMPANY, r.COMPANY);
  Put(b, sys::ADDR1, r.ADDR1);
  Put(b, sys::ADDR2, r.ADDR2);
  Put(b, sys::CITY, r.CITY);
  Put(b, sys::STATE, r.STATE);
  Put(b, sys::ZIP, r.ZIP);
  Put(b, sys::PHONE, r.PHONE);
  Put(b, sys::DATAPATH, r.DATAPATH);
  Put(b, sys::DISPLAY, r.DISPLAY);
  Put(b, sys::PREPRINTED, r.PREPRINTED);
  Put(b, sys::STMTFORMAT, r.STMTFORMAT);
  Put(b, sys::LASTSTMT, r.LASTSTMT);
  Put(b, sys::TAXRATE, r.TAXRATE);
  Put(b, sys::DATEFORMAT, r.DATEFORMAT);
  Put(b, sys::CURRENCY, r.CURRENCY);
  Put(b, sys::FOOTER1, r.FOOTER1);
  Put(b, sys::FOOTER2, r.FOOTER2);
  Put(b, sys::BILLHEADER, r.BILLHEADER);
  Put(b, sys::LATE1, r.LATE1);
  Put(b, sys::LATE2, r.LATE2);
  Put(b, sys::FIELD21, r.FIELD21);
  Put(b, sys::MINPAYFACTOR, r.MINPAYFACTOR);
  Put(b, sys::MINPAYAMOUNT, r.MINPAYAMOUNT);
  Put(b, sys::IDTITLE, r.IDTITLE);
  Put(b, sys::IDABBREV, r.IDABBREV);
  Put(b, sys::FIELD26, r.FIELD26);
  Blank(b, sys::RESERVED);
  return b;
}

SystemSettings DeriveSettings(const SystemRecord& r) {
  SystemSettings s;
  s.record = r;
  s.companyName = TrimBlanks(r.COMPANY);
  // DataFile joins prefix and name directly, so padding left over from the 20-byte field would end
  // up in the middle of the file name.
  s.dataPrefix = RemoveBlanks(r.DATAPATH);
  s.displayCode = r.DISPLAY.empty() ? ' ' : r.DISPLAY[0];
  // Any code but M means colour, including the blank used for an empty field.
  s.monochrome = s.displayCode == 'M';
  s.dateFormat = r.DATEFORMAT.empty() ? ' ' : r.DATEFORMAT[0];
  s.currency = r.CURRENCY;
  s.idTitle = TrimBlanks(ToUpper(r.IDTITLE));
  // CUSTOMER becomes C + ustomer. The empty title is handled first because substr(1) on an empty
  // string throws.
  s.idTitleCapitalised =
      s.idTitle.empty() ? "" : s.idTitle.substr(0, 1) + ToLower(s.idTitle.substr(1));
  s.idTitleLower = ToLower(s.idTitle);
  s.idAbbrev = TrimBlanks(ToUpper(r.IDABBREV));
  return s;
}

namespace {

// The throw is what stops LoadSystemFile from going on with a file it has just refused.
[[noreturn]] void SystemFileMessage(Context& ctx, const std::vector<std::string>& lines,
                                    int column = 20) {
  ctx.colours = ColourScheme::Monochrome();
  StartPlainScreen(ctx);
  for (size_t i = 0; i < lines.size(); ++i)
    ctx.con.PrintAt(7 + static_cast<int>(i), column, lines[i]);
  WaitKey(ctx);
  throw ProgramExit{1, ""};
}

// A data path is DOS text: a control byte (or DEL, or the code page's
// blank 255) is damage, and taken as a folder name it would make a folder
// of that garbage.
bool DamagedText(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a letter such as 0x82 would be -126 and pass for a control byte below
    // 0x20.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || b == 0xFF;
  });
}

}  // namespace

SystemLoad LoadSystemFile(Context& ctx) {
  SystemLoad outcome = SystemLoad::kLoaded;
  ctx.colours = ColourScheme::Colour();
  if (ctx.fs.NotRegularFile(kSystemFileName)) {
    // A folder, FIFO or device of that name: nothing waits on it.
    SystemFileMessage(ctx, {ctx.fs.LastError() + ".", "Remove it, then go to the Utility Menu",
                            "to create a SYSTEM file.", "", "Key to CONTINUE ..."});
  }
  if (!ctx.fs.Exists(kSystemFileName)) {
    SystemFileMessage(ctx,
                      {"A SYSTEM file has not been found!!", "Go to the Utility Menu to create",
                       "a SYSTEM file.", "", "Key to CONTINUE ..."});
  }
  auto length = ctx.fs.Length(kSystemFileName);
  // An empty file is too short as well. If the length cannot be found, the read below decides.
  if (length && *length < kSystemRecordLength) {
    SystemFileMessage(
        ctx, {"The  SYSTEM file found is for versions", "of RELK before 3.00 and will not work.",
              "You must convert your system file and", "all your data files with CNVRELK.EXE ",
              "before you can proceed.", "", "Hit any key to CONTINUE ..."});
  }
  auto bytes = ctx.fs.ReadAt(kSystemFileName, 0, kSystemRecordLength);
  if (!bytes || bytes->size() < kSystemRecordLength) {
    // A damaged file that could not be read: the settings keep their values.
    outcome = SystemLoad::kKeptSettings;
  } else {
    SystemRecord record = DecodeSystemRecord(*bytes);
    // Tested before ctx.settings is assigned, so a damaged path never becomes a prefix for data
    // files.
    if (DamagedText(record.DATAPATH)) {
      // These 64 characters would run from column 20 to 83, past an 80-column screen; centring
      // starts the message at 40 - 64 / 2 = 8.
      const std::string first = "The data path in RELK.SYS is damaged (line 8 of the system file)";
      SystemFileMessage(ctx,
                        {first, "Restore RELK.SYS from the backup, or remove it and create",
                         "a SYSTEM file at the Utility Menu.", "", "Key to CONTINUE ..."},
                        CentreColumn(first));
    }
    ctx.settings = DeriveSettings(record);
  }
  // Also reached after a failed read, where the kept settings decide the scheme.
  if (ctx.settings.monochrome) {
    ctx.colours = ColourScheme::Monochrome();
  } else {
    ctx.colours = ColourScheme::Colour();
  }
  return outcome;
}

WriteResult SaveSystemFile(Context& ctx, const SystemRecord& r) {
  WriteResult result;
  if (ctx.fs.ReplaceWhole(kSystemFileName, EncodeSystemRecord(r))) {
    result.status = WriteStatus::kOk;
  } else {
    result.error = ctx.fs.LastError();
  }
  return result;
}

}  // namespace relk
