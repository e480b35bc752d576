// relk-pdf: turns a printer stream of the programs (code page 437, CR LF,
// form feeds) into a PDF, one sheet per form feed, 66 lines of 80 columns.
//
//   relk-pdf [-o FILE.pdf] [--paper letter|a4] [--lp QUEUE] [STREAM]
//
// STREAM is a file (LPT1.PRN) or, when missing or "-", standard input, so
// that RELK_PRINTER='|relk-pdf -o /home/me/reports.pdf' gives one PDF per
// print run. An existing FILE.pdf is never written over: the new one is
// FILE-2.pdf, FILE-3.pdf, ... The PDF is written to a temporary file in the
// same folder and renamed when complete. --lp QUEUE hands the finished PDF
// to "lp -d QUEUE" on its standard input (no shell).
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
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/pdf/print_stream.h"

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
};

void Say(const std::string& text) {
  std::fprintf(stderr, "relk-pdf: %s\n", text.c_str());
}

constexpr const char* kUsage =
    "Usage: relk-pdf [-o FILE.pdf] [--paper letter|a4] [--lp QUEUE] [STREAM]\n"
    "Turns a printer stream of RELK, RELKTCM3 and RELKUTL3 (code page 437, CR LF,\n"
    "form feeds) into a PDF: a sheet per form feed, 66 lines of 80 columns.\n\n"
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
    "  --help             show this text and end\n"
    "  --version          show the version and end\n\n"
    "Lines longer than 80 columns are cut at column 80 (a note says how many).\n"
    "Exit status: 0 done, 1 failed (an empty stream, a file that cannot be read or\n"
    "written, lp failed), 2 a wrong command line. The manual page relk-pdf(1) says\n"
    "more.\n";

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
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else if (!haveInput) {
      o.input = arg;
      haveInput = true;
    } else {
      return fail("one print stream at a time (" + arg + ")");
    }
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

std::string Utf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    char32_t cp = relk::Cp437ToUnicode(static_cast<uint8_t>(c));
    if (cp == 0) cp = U' ';
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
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

cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
  const int fd = *static_cast<int*>(closure);
  return WriteAll(fd, data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws the pages into a PDF written to fd. An empty string when done, else
// what went wrong.
std::string RenderPdf(const PrintLayout& layout, const Paper& paper, const std::string& title,
                      int fd) {
  cairo_font_face_t* face = MonospacedFace();
  if (!face) {
    return std::string("the font ") + kFont +
           " is not installed (Debian: apt-get install fonts-dejavu-core)";
  }
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToFd, &fd, paper.width, paper.height);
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
        cairo_show_text(cr, Utf8(word).c_str());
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
  cairo_font_face_destroy(face);
  // Lets go of the font caches, so that a leak check sees only real leaks.
  cairo_debug_reset_static_data();
  FcFini();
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
// series; never replaces a file. The name taken, or empty (errno set).
std::filesystem::path PlaceFile(const std::string& temp, const std::filesystem::path& target) {
  for (int n = 1; n < 100000; ++n) {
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

int Run(const Options& o) {
  std::string stream;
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
  const bool read = ReadAll(in, &stream);
  const int readError = errno;
  if (!fromStdin) ::close(in);
  if (!read) {
    Say("cannot read " + source + ": " + std::strerror(readError));
    return 1;
  }
  const PrintLayout layout = relk::pdf::LayOut(stream);
  if (!layout.hasText) {
    Say(stream.empty() ? "the print stream is empty: no PDF written"
                       : "the print stream holds no text (only blanks, line ends and form "
                         "feeds): no PDF written");
    return 1;
  }
  if (layout.cutLines > 0) {
    Say(std::to_string(layout.cutLines) + (layout.cutLines == 1 ? " line was" : " lines were") +
        " longer than 80 columns and cut at column 80");
  }
  const std::string title =
      fromStdin ? "RELK print run" : std::filesystem::path(o.input).filename().string();

  if (o.output == "-") {
    if (::isatty(1)) {
      Say("will not write a PDF to the terminal (-o FILE.pdf)");
      return 2;
    }
    std::string why = RenderPdf(layout, o.paper, title, 1);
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
  const int fd = OpenTemporary(folder, &temp);
  if (fd < 0) {
    Say("cannot write the PDF " + (o.output.empty() ? std::string("for lp") : o.output) + ": " +
        std::strerror(errno));
    return 1;
  }
  std::string why = RenderPdf(layout, o.paper, title, fd);
  if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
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
