#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

/** An argument as UTF-8. Windows hands the command line over in UTF-16; the narrow argv would
 *  be in the ANSI code page, where a Cyrillic code name is lost. */
std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 1 ? static_cast<std::size_t>(size - 1) : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  // The bytes as they are, UTF-8 with "\n" line ends: the same output as on Linux. A console
  // shows them as UTF-8 too.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  std::ios::sync_with_stdio(false);
  return torival::RunCli(args, std::cout, std::cerr, nullptr, torival::LanguageOfEnvironment());
}

#else

#ifdef TORIVAL_PICTURES
#include "PagePainter.h"
#endif

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  torival::SignalPainting pictures = nullptr;
#ifdef TORIVAL_PICTURES
  pictures = torival::SignalPng;
#endif
  return torival::RunCli({argv + 1, argv + argc}, std::cout, std::cerr, nullptr,
                         torival::LanguageOfEnvironment(), pictures);
}

#endif
