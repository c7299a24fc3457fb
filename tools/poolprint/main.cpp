// poolprint: report files rendered as the printer would print them, as PDF
// or PNG pages, and the CUPS destinations a report can be sent to.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "output_files.h"
#include "queues.h"
#include "render.h"

namespace {

// Exit statuses: 0 after a finished command, 1 when rendering or the CUPS query fails, 2 when the
// command line or the input is at fault (a CLI parse error or a BadInput).
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

// The count with its noun in the right number: pages(1) gives "1 page", pages(3) gives "3 pages".
std::string pages(int count) { return std::to_string(count) + (count == 1 ? " page" : " pages"); }

// Prints one line on stdout, e.g. "out.pdf: 3 pages (2 pages of an earlier run removed)"; the
// cut-lines warning goes to stderr, so stdout keeps to that one line per run.
void report(const poolprint::RenderSummary& summary, const std::string& where) {
  std::cout << poolprint::printable(where) << ": " << pages(summary.pages);
  if (summary.removedPages > 0) std::cout << " (" << pages(summary.removedPages) << " of an earlier run removed)";
  std::cout << '\n';
  if (summary.cutLines > 0) {
    std::cerr << "poolprint: " << summary.cutLines << (summary.cutLines == 1 ? " line" : " lines")
              << " ran past the right edge and were cut\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders report files as their printer would print them, as PDF or PNG pages,\n"
               "and lists the CUPS destinations."};
  app.set_version_flag("--version", std::string("poolprint ") + POOLSHEETS_VERSION);
  // Exactly one subcommand must be given; without one, parse throws and the error path below
  // returns kBadInput.
  app.require_subcommand(1);

  std::string input;
  std::string output;
  std::optional<int> printerType;
  // Read only by png; 100 stays in place when --dpi is absent.
  double dotsPerInch = 100;

  auto* pdf = app.add_subcommand("pdf", "Render a report file as a PDF");
  pdf->add_option("INPUT", input, "Report file (a .RPT file or bytes captured from a printer)")->required();
  pdf->add_option("-o,--output", output,
                  "The PDF to write (a file is replaced whole, never left half-written; anything else is refused)")
      ->required();
  pdf->add_option("--printer-type", printerType, "1 Epson, 2 LaserJet II, 3 other (default: from the file)")
      ->check(CLI::Range(1, 3));

  auto* png = app.add_subcommand("png", "Render a report file as PNG pages, page-0001.png and on; the pages of\n"
                                        "an earlier run in the folder are removed");
  png->add_option("INPUT", input, "Report file")->required();
  png->add_option("-o,--output", output, "Folder for the pages (made when missing)")->required();
  png->add_option("--dpi", dotsPerInch, "Dots per inch, 10 to 600 (default 100)")->check(CLI::Range(10.0, 600.0));
  png->add_option("--printer-type", printerType, "1 Epson, 2 LaserJet II, 3 other (default: from the file)")
      ->check(CLI::Range(1, 3));

  auto* queues = app.add_subcommand("queues", "List the CUPS destinations with their state");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version arrive as a ParseError whose exit code is 0; app.exit prints their text
    // and returns that code.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::string message = error.what();
    // Only the first line of the parser's message is kept, so the error stays in the one-line
    // "poolprint: ... (see poolprint --help)" form; printable escapes any control bytes taken from
    // argv.
    const auto end = message.find('\n');
    if (end != std::string::npos) message.erase(end);
    std::cerr << "poolprint: " << poolprint::printable(message) << " (see poolprint --help)\n";
    return kBadInput;
  }

  try {
    // With require_subcommand(1), only one of the three is parsed, so at most one branch runs.
    if (pdf->parsed()) {
      report(poolprint::renderPdf(input, output, printerType), output);
    } else if (png->parsed()) {
      report(poolprint::renderPng(input, output, dotsPerInch, printerType), output);
    } else if (queues->parsed()) {
      poolprint::listQueues(std::cout);
    }
  } catch (const poolprint::BadInput& error) {
    std::cerr << "poolprint: " << error.what() << '\n';
    return kBadInput;
  } catch (const std::exception& error) {
    std::cerr << "poolprint: " << error.what() << '\n';
    return kFailed;
  }
  return kDone;
}
