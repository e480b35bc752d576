// relk-pdf: turns a printer stream of the programs (code page 437, CR LF,
// form feeds) into a PDF, one sheet per form feed, 66 lines of 80 columns.
//
//   relk-pdf [-o FILE.pdf] [--paper letter|a4] [--lp QUEUE] [STREAM]
//   relk-pdf --each DIR [--paper letter|a4] [STATEMENTS.STM]
//
// STREAM is a file (LPT1.PRN) or, when missing or "-", standard input, so
// that RELK_PRINTER='|relk-pdf -o /home/me/reports.pdf' gives one PDF per
// print run. An existing FILE.pdf is never written over: the new one is
// FILE-2.pdf, FILE-3.pdf, ... The PDF is written to a temporary file in the
// same folder and renamed when complete. --lp QUEUE hands the finished PDF
// to "lp -d QUEUE" on its standard input (no shell). --each DIR writes one
// PDF per statement of a statement file, and an index for a mail merge.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/pdf/print_stream.h"
#include "tools/pdf/statements_each.h"

#ifndef RELK_VERSION
#define RELK_VERSION "unknown"
#endif

extern char** environ;

namespace {

using relk::pdf::PrintLayout;

constexpr const char* kFont = "DejaVu Sans Mono";

struct Paper {
  const char* name;
  double width, height;  // points
};
constexpr Paper kLetter = {"letter", 612.0, 792.0};
constexpr Paper kA4 = {"a4", 595.276, 841.890};
// The printable area starts this far from every edge of the sheet.
constexpr double kMargin = 18.0;

struct Options {
  std::string input;   // empty or "-": standard input
  std::string output;  // empty: only for --lp; "-": standard output
  Paper paper = kLetter;
  std::string queue;  // --lp
  std::string each;   // --each: the folder of one PDF per statement
};

void Say(const std::string& text) {
  std::fprintf(stderr, "relk-pdf: %s\n", text.c_str());
}

constexpr const char* kUsage =
    "Usage: relk-pdf [-o FILE.pdf] [--paper letter|a4] [--lp QUEUE] [STREAM]\n"
    "       relk-pdf --each DIR [--paper letter|a4] [STATEMENTS.STM]\n"
    "Turns a printer stream of RELK, RELKTCM3, RELKUTL3 or RELKARM3 (the statements\n"
    "and their reprint included; code page 437, CR LF, form feeds) into a PDF: a\n"
    "sheet per form feed, 66 lines of 80 columns.\n\n"
    "STREAM is a file such as LPT1.PRN; without it (or with -) the stream is read\n"
    "from standard input, so RELK_PRINTER='|relk-pdf -o /home/me/reports.pdf' writes\n"
    "a PDF for each print run.\n\n"
    "Options:\n"
    "  -o, --output FILE  write the PDF to FILE; when FILE exists, to FILE-2.pdf,\n"
    "                     FILE-3.pdf, ... (never over an existing file); - for\n"
    "                     standard output\n"
    "  --paper SIZE       letter (the default) or a4\n"
    "  --lp QUEUE         hand the PDF to 'lp -d QUEUE' (the CUPS queue prints it);\n"
    "                     without -o no file is kept\n"
    "  --each DIR         one PDF per statement of a statement file (a billing's\n"
    "                     or a reprint's) into DIR, named NUMBER-ID.pdf, and\n"
    "                     DIR/index.csv (number, ID, name, amount due, file) for a\n"
    "                     mail merge; DIR is created when missing; when any of the\n"
    "                     names is there already nothing is written; without\n"
    "                     STATEMENTS.STM (or with -) they are read from standard\n"
    "                     input; a DIR that is a file is a wrong command line\n"
    "  --help             show this text and end\n"
    "  --version          show the version and end\n\n"
    "Lines longer than 80 columns are cut at column 80 (a note says how many).\n"
    "Exit status: 0 done, 1 failed (an empty stream, no statement for --each, a\n"
    "file that cannot be read or written or is there already, lp failed), 2 a\n"
    "wrong command line. The manual page relk-pdf(1) says more.\n";

// nullopt after --help, --version or a wrong command line (status in *exit).
std::optional<Options> ParseOptions(int argc, char** argv, int* exitStatus) {
  Options o;
  bool haveInput = false;
  auto fail = [&](const std::string& text) -> std::optional<Options> {
    Say(text);
    std::fprintf(stderr, "Try 'relk-pdf --help'.\n");
    *exitStatus = 2;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      hasValue = true;
    }
    auto take = [&]() -> std::optional<std::string> {
      if (hasValue) return value;
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      *exitStatus = std::fflush(stdout) == 0 ? 0 : 1;
      return std::nullopt;
    }
    if (arg == "--version") {
      std::printf("relk-pdf %s\n", RELK_VERSION);
      *exitStatus = std::fflush(stdout) == 0 ? 0 : 1;
      return std::nullopt;
    }
    if (arg == "-o" || arg == "--output") {
      auto v = take();
      if (!v || v->empty()) return fail(arg + " needs a file name");
      o.output = *v;
    } else if (arg == "--paper") {
      auto v = take();
      if (v && *v == "letter") {
        o.paper = kLetter;
      } else if (v && (*v == "a4" || *v == "A4")) {
        o.paper = kA4;
      } else {
        return fail("--paper is letter or a4");
      }
    } else if (arg == "--lp") {
      auto v = take();
      if (!v || v->empty()) return fail("--lp needs the name of a print queue");
      o.queue = *v;
    } else if (arg == "--each") {
      auto v = take();
      if (!v || v->empty()) return fail("--each needs the folder of the statements' PDFs");
      o.each = *v;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else if (!haveInput) {
      o.input = arg;
      haveInput = true;
    } else {
      return fail("one print stream at a time (" + arg + ")");
    }
  }
  if (!o.each.empty()) {
    if (!o.output.empty() || !o.queue.empty()) {
      return fail("--each writes its PDFs into its folder: not with -o or --lp");
    }
    // A statement file given where the folder belongs, with no stream
    // after it, would leave the statements to standard input.
    struct stat st {};
    if (!haveInput && ::stat(o.each.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      return fail(o.each + " is a file, not a folder: the folder comes first (--each DIR " +
                  "STATEMENTS.STM)");
    }
    return o;
  }
  if (o.output == "-" && !o.queue.empty()) return fail("--lp takes the PDF from a file, not -o -");
  if (o.output.empty() && o.queue.empty()) {
    return fail("say where the PDF goes (-o FILE.pdf) or which queue prints it (--lp QUEUE)");
  }
  return o;
}

bool ReadAll(int fd, std::string* out) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out->append(buf, static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// DejaVu Sans Mono through fontconfig; it has every code page 437 glyph
// (box drawing, blocks, the symbols of the control bytes).
cairo_font_face_t* MonospacedFace() {
  if (!FcInit()) return nullptr;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFont));
  if (!pattern) return nullptr;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  FcChar8* family = nullptr;
  cairo_font_face_t* face = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::strcmp(reinterpret_cast<const char*>(family), kFont) == 0) {
    face = cairo_ft_font_face_create_for_pattern(match);
  }
  FcPatternDestroy(match);
  return face;
}

// The font of every PDF of the run, found once.
class Font {
 public:
  Font() : face_(MonospacedFace()) {}
  ~Font() {
    if (face_) cairo_font_face_destroy(face_);
    // Lets go of the font caches, so that a leak check sees only real leaks.
    cairo_debug_reset_static_data();
    FcFini();
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  cairo_font_face_t* Face() const { return face_; }
  static std::string Missing() {
    return std::string("the font ") + kFont +
           " is not installed (Debian: apt-get install fonts-dejavu-core)";
  }

 private:
  cairo_font_face_t* face_;
};

// Where cairo's PDF goes, and the first failed write: cairo does not report
// a failure while it finishes the PDF (the fonts and the trailer are written
// then), so the writer keeps it.
struct PdfSink {
  int fd = -1;
  int error = 0;  // errno of the first failed write
};

cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
  PdfSink& sink = *static_cast<PdfSink*>(closure);
  if (sink.error == 0 && !WriteAll(sink.fd, data, length)) sink.error = errno != 0 ? errno : EIO;
  return sink.error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws the pages into a PDF written to fd. An empty string when done, else
// what went wrong.
std::string RenderPdf(const PrintLayout& layout, const Paper& paper, const std::string& title,
                      cairo_font_face_t* face, int fd) {
  PdfSink sink{fd};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToFd, &sink, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "relk-pdf");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, face);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  // 80 columns fill the width of the printable area and 66 lines its height;
  // the font size makes one character exactly one column wide.
  const double column = (paper.width - 2 * kMargin) / relk::pdf::kColumns;
  const double pitch = (paper.height - 2 * kMargin) / relk::pdf::kLinesPerPage;
  cairo_set_font_size(cr, 100.0);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  const double size = std::min(100.0 * column / m.x_advance, pitch);
  cairo_set_font_size(cr, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double advance = m.x_advance * size / 100.0;
  const double left = (paper.width - advance * relk::pdf::kColumns) / 2.0;
  // The baseline sits where the line's ascent and descent share its pitch.
  const double baseline = (pitch + fe.ascent - fe.descent) / 2.0;

  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const relk::pdf::PrintedPage& page : layout.pages) {
    for (size_t i = 0; i < page.lines.size(); ++i) {
      const std::string& line = page.lines[i];
      const double y = kMargin + static_cast<double>(i) * pitch + baseline;
      // Each word starts at its own column, so that the columns stay exact
      // whatever the font does between words.
      for (size_t start = line.find_first_not_of(' '); start != std::string::npos;) {
        const size_t end = line.find(' ', start);
        const std::string word = line.substr(start, end - start);
        cairo_move_to(cr, left + static_cast<double>(start) * advance, y);
        cairo_show_text(cr, relk::pdf::Cp437ToUtf8(word).c_str());
        start = line.find_first_not_of(' ', end);
      }
    }
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (sink.error != 0) return std::strerror(sink.error);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return {};
}

// "reports.pdf", "reports-2.pdf", "reports-3.pdf", ...
std::filesystem::path Numbered(const std::filesystem::path& target, int n) {
  if (n == 1) return target;
  std::filesystem::path p = target;
  p.replace_filename(target.stem().string() + "-" + std::to_string(n) +
                     target.extension().string());
  return p;
}

// Moves the finished temporary file to the first free name of the target's
// first `names` names of its series (1: the target alone); never replaces a
// file. The name taken, or empty (errno set).
std::filesystem::path PlaceFile(const std::string& temp, const std::filesystem::path& target,
                                int names = 99999) {
  for (int n = 1; n <= names; ++n) {
    const std::filesystem::path name = Numbered(target, n);
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      return name;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
    // A file system without RENAME_NOREPLACE: a hard link cannot replace a
    // file either; where there are no links, test for the name first.
    if (::link(temp.c_str(), name.c_str()) == 0) {
      ::unlink(temp.c_str());
      return name;
    }
    if (errno == EEXIST) continue;
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) continue;
    if (::rename(temp.c_str(), name.c_str()) == 0) return name;
    return {};
  }
  errno = EEXIST;
  return {};
}

// A temporary file for the PDF: in the folder of the target, or in TMPDIR
// when there is no target. Its name in *temp; the open descriptor, or -1.
int OpenTemporary(const std::filesystem::path& folder, std::string* temp) {
  std::filesystem::path dir = folder;
  if (dir.empty()) {
    const char* t = std::getenv("TMPDIR");
    dir = t && *t ? t : "/tmp";
  }
  *temp = (dir / ".relk-pdf-XXXXXX").string();
  int fd = ::mkstemp(temp->data());
  if (fd < 0) return -1;
  // The finished PDF gets the permissions of any new file (0666 less the
  // umask), not the 0600 of a temporary file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

// Hands the PDF to "lp -d QUEUE" on its standard input. lp's error output
// goes on to ours, so its last line is the reason a caller sees.
bool SendToLp(const std::string& pdf, const std::string& queue) {
  int in = ::open(pdf.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Say("cannot read " + pdf + " for lp: " + std::strerror(errno));
    return false;
  }
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in);
    Say(std::string("cannot start lp: ") + std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::string lp = "lp", d = "-d", q = queue;
  char* args[] = {lp.data(), d.data(), q.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, "lp", &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in);
  ::close(err[1]);
  if (rc != 0) {
    ::close(err[0]);
    Say(std::string("cannot start lp: ") + std::strerror(rc));
    return false;
  }
  std::string said;
  ReadAll(err[0], &said);
  ::close(err[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::fwrite(said.data(), 1, said.size(), stderr);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  // lp's own message, when it gave one, stays the last line.
  if (said.find_first_not_of(" \r\n") == std::string::npos) {
    Say("lp -d " + queue + " failed" +
        (WIFEXITED(status) ? " (status " + std::to_string(WEXITSTATUS(status)) + ")" : ""));
  }
  return false;
}

// Reads the whole print stream. 0 when read, else the exit status (the
// reason told).
int ReadStream(const Options& o, std::string* stream) {
  const bool fromStdin = o.input.empty() || o.input == "-";
  const std::string source = fromStdin ? "standard input" : o.input;
  int in = fromStdin ? 0 : ::open(o.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Say("cannot read " + o.input + ": " + std::strerror(errno));
    return 1;
  }
  if (fromStdin && ::isatty(0)) {
    Say("the print stream comes from a file or a pipe, not the terminal (relk-pdf --help)");
    return 2;
  }
  const bool read = ReadAll(in, stream);
  const int readError = errno;
  if (!fromStdin) ::close(in);
  if (!read) {
    Say("cannot read " + source + ": " + std::strerror(readError));
    return 1;
  }
  return 0;
}

void SayCutLines(const PrintLayout& layout) {
  if (layout.cutLines > 0) {
    Say(std::to_string(layout.cutLines) + (layout.cutLines == 1 ? " line was" : " lines were") +
        " longer than 80 columns and cut at column 80");
  }
}

// Writes bytes or a PDF to a new temporary file in folder (TMPDIR when
// empty), synced and closed; its name in *temp. An empty string when done,
// else what went wrong (and no temporary file is left).
template <typename Write>
std::string WriteTemporary(const std::filesystem::path& folder, std::string* temp, Write write) {
  const int fd = OpenTemporary(folder, temp);
  if (fd < 0) return std::strerror(errno);
  std::string why = write(fd);
  if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) ::unlink(temp->c_str());
  return why;
}

// One statement's pages as a layout of their own.
PrintLayout PagesOf(const PrintLayout& all, const relk::pdf::StatementPages& s) {
  PrintLayout one;
  one.hasText = true;
  one.pages.assign(all.pages.begin() + static_cast<std::ptrdiff_t>(s.firstPage),
                   all.pages.begin() + static_cast<std::ptrdiff_t>(s.firstPage + s.pageCount));
  return one;
}

// The files written so far by a run of --each, taken back when a later one
// fails, so that the folder is as it was and the run can be made again.
class Written {
 public:
  explicit Written(std::filesystem::path dir, bool created)
      : dir_(std::move(dir)), created_(created) {}
  ~Written() {
    if (kept_) return;
    for (const std::filesystem::path& f : files_) ::unlink(f.c_str());
    if (created_) ::rmdir(dir_.c_str());
  }
  Written(const Written&) = delete;
  Written& operator=(const Written&) = delete;
  void Add(std::filesystem::path f) { files_.push_back(std::move(f)); }
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path dir_;
  bool created_;
  bool kept_ = false;
  std::vector<std::filesystem::path> files_;
};

// True when the folder's entries are on disk (or the file system cannot
// sync a folder).
bool SyncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  ::close(fd);
  return ok;
}

// --each DIR: one PDF per statement, "<number>-<ID>.pdf", and index.csv.
int RunEach(const Options& o) {
  std::string stream;
  if (int status = ReadStream(o, &stream); status != 0) return status;
  const std::string source = o.input.empty() || o.input == "-" ? "standard input" : o.input;
  const PrintLayout layout = relk::pdf::LayOut(stream);
  const relk::pdf::StatementSplit split = relk::pdf::SplitStatements(layout);
  const std::vector<relk::pdf::StatementPages>& statements = split.statements;
  if (statements.empty()) {
    Say(source + " holds no statement (no statement number at column 69 of a page's first " +
        "line): nothing written");
    return 1;
  }
  if (split.pagesBefore > 0) {
    Say(std::to_string(split.pagesBefore) +
        (split.pagesBefore == 1 ? " page before the first statement is"
                                : " pages before the first statement are") +
        " not a statement and left out");
  }
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const relk::pdf::StatementPages& s : statements) {
    names.push_back(relk::pdf::FileNameFor(s));
    if (!taken.insert(names.back()).second) {
      Say("statement " + s.number + " is in the stream twice (" + names.back() +
          "): nothing written");
      return 1;
    }
  }
  const std::string indexName = "index.csv";
  const std::filesystem::path dir = o.each;
  struct stat st {};
  bool created = false;
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      Say(o.each + " is not a folder: nothing written");
      return 1;
    }
  } else if (errno == ENOENT) {
    if (::mkdir(dir.c_str(), 0777) != 0) {
      Say("cannot create the folder " + o.each + ": " + std::strerror(errno));
      return 1;
    }
    created = true;
  } else {
    Say("cannot use the folder " + o.each + ": " + std::strerror(errno));
    return 1;
  }
  Written written(dir, created);
  if (!created) {
    // Every name is checked before the first file is written: nothing is
    // written over, and a refused run writes nothing.
    std::vector<std::string> there;
    std::vector<std::string> all = names;
    all.push_back(indexName);
    for (const std::string& n : all) {
      struct stat e {};
      if (::lstat((dir / n).c_str(), &e) == 0 || errno != ENOENT) there.push_back(n);
    }
    if (!there.empty()) {
      Say((dir / there.front()).string() + " is there already" +
          (there.size() > 1 ? " (and " + std::to_string(there.size() - 1) + " more)" : "") +
          ": nothing written (a file is never written over)");
      return 1;
    }
  }
  SayCutLines(layout);

  const Font font;
  if (!font.Face()) {
    Say(Font::Missing());
    return 1;
  }
  auto place = [&](const std::string& temp, const std::string& name) {
    const std::filesystem::path target = dir / name;
    if (PlaceFile(temp, target, 1).empty()) {
      const int e = errno;
      ::unlink(temp.c_str());
      Say("cannot write " + target.string() + ": " + std::strerror(e) +
          "; nothing of this run was kept");
      return false;
    }
    written.Add(target);
    return true;
  };
  size_t pages = 0;
  for (size_t i = 0; i < statements.size(); ++i) {
    const relk::pdf::StatementPages& s = statements[i];
    const PrintLayout one = PagesOf(layout, s);
    pages += one.pages.size();
    const std::string title = "Statement " + s.number + " " + relk::pdf::Cp437ToUtf8(s.id);
    std::string temp;
    const std::string why = WriteTemporary(
        dir, &temp, [&](int fd) { return RenderPdf(one, o.paper, title, font.Face(), fd); });
    if (!why.empty()) {
      Say("cannot write " + (dir / names[i]).string() + ": " + why +
          "; nothing of this run was kept");
      return 1;
    }
    if (!place(temp, names[i])) return 1;
  }
  const std::string csv = relk::pdf::IndexCsv(statements, names);
  std::string temp;
  const std::string why = WriteTemporary(dir, &temp, [&](int fd) -> std::string {
    if (!WriteAll(fd, reinterpret_cast<const unsigned char*>(csv.data()), csv.size())) {
      return std::strerror(errno);
    }
    return {};
  });
  if (!why.empty()) {
    Say("cannot write " + (dir / indexName).string() + ": " + why +
        "; nothing of this run was kept");
    return 1;
  }
  if (!place(temp, indexName)) return 1;
  if (!SyncFolder(dir)) {
    Say("cannot sync the folder " + o.each + ": " + std::strerror(errno) +
        "; nothing of this run was kept");
    return 1;
  }
  written.Keep();
  std::printf("relk-pdf: wrote %zu %s (%zu %s) and %s\n", statements.size(),
              statements.size() == 1 ? "statement" : "statements", pages,
              pages == 1 ? "page" : "pages", (dir / indexName).c_str());
  return 0;
}

int Run(const Options& o) {
  if (!o.each.empty()) return RunEach(o);
  std::string stream;
  if (int status = ReadStream(o, &stream); status != 0) return status;
  const bool fromStdin = o.input.empty() || o.input == "-";
  const PrintLayout layout = relk::pdf::LayOut(stream);
  if (!layout.hasText) {
    Say(stream.empty() ? "the print stream is empty: no PDF written"
                       : "the print stream holds no text (only blanks, line ends and form "
                         "feeds): no PDF written");
    return 1;
  }
  SayCutLines(layout);
  const std::string title =
      fromStdin ? "RELK print run" : std::filesystem::path(o.input).filename().string();
  if (o.output == "-" && ::isatty(1)) {
    Say("will not write a PDF to the terminal (-o FILE.pdf)");
    return 2;
  }
  const Font font;
  if (!font.Face()) {
    Say("cannot write the PDF: " + Font::Missing());
    return 1;
  }

  if (o.output == "-") {
    std::string why = RenderPdf(layout, o.paper, title, font.Face(), 1);
    if (!why.empty()) {
      Say("cannot write the PDF: " + why);
      return 1;
    }
    return 0;
  }

  const std::filesystem::path target = o.output;
  std::string temp;
  std::filesystem::path folder;
  if (!o.output.empty()) folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string why = WriteTemporary(
      folder, &temp, [&](int fd) { return RenderPdf(layout, o.paper, title, font.Face(), fd); });
  if (!why.empty()) {
    Say("cannot write the PDF " + (o.output.empty() ? std::string("for lp") : o.output) + ": " +
        why);
    return 1;
  }
  std::string pdf = temp;
  if (!o.output.empty()) {
    const std::filesystem::path placed = PlaceFile(temp, target);
    if (placed.empty()) {
      const int e = errno;
      ::unlink(temp.c_str());
      Say("cannot write the PDF " + o.output + ": " + std::strerror(e));
      return 1;
    }
    pdf = placed.string();
    std::printf("relk-pdf: wrote %s (%zu %s)\n", pdf.c_str(), layout.pages.size(),
                layout.pages.size() == 1 ? "page" : "pages");
  }
  bool ok = o.queue.empty() || SendToLp(pdf, o.queue);
  if (o.output.empty()) ::unlink(temp.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  std::optional<Options> options = ParseOptions(argc, argv, &status);
  if (!options) return status;
  return Run(*options);
}
