#pragma once

// The engine's diagnostic trace: one HTML file per process that a browser shows with coloured
// lines. Every call writes one fragment and flushes, so the file is complete up to the last call
// even when the program dies. The file is Shift_JIS text with CR LF line ends.
//
// The print functions take printf formats: text that comes from outside (file names, error texts,
// user input) must always be passed as an argument ("%s"), never as the format itself. What they
// write is text, never markup: <, >, & and " reach the file as HTML entities.
//
// One run's log is bounded: once kLogSizeLimit bytes are written, the next line says that further
// lines are dropped but red ones, which go on for kLogRedSizeLimit bytes more; after those only the
// tail is written, led by a line giving how many lines were dropped.
//
// A line is built from fragments and ended by LogNewLine(); only the heading carries its own line
// breaks. The coloured and bold kinds mark the operation being run (blue), success (green) and
// failure (red).

#include <cstddef>

inline constexpr std::size_t kLogSizeLimit = 16u * 1024 * 1024;
inline constexpr std::size_t kLogRedSizeLimit = 2u * 1024 * 1024;

#if defined(__GNUC__)
#define TESSALY_LOG_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define TESSALY_LOG_FORMAT
#endif

// Names the log file: "name.ext", or the name alone when ext is null, relative to the current
// folder (the application frame makes the executable's folder current first). Any file of that
// name is deleted at once; the new one is created by LogOpen. A null name, or a path longer than
// 259 bytes, leaves the run without a log (and deletes nothing).
void LogSetFile(const char* name, const char* ext);

// The path set by LogSetFile, empty when there is none.
const char* LogGetFile();

// Creates the file (truncating) and writes the HTML head with the title. Does nothing when no
// path is set; a file that cannot be created disables logging for the run, silently.
void LogOpen(const char* title);

// Writes the tail and closes the file. Safe when the log never opened.
void LogClose();

void LogPrintHeading(const char* format, ...) TESSALY_LOG_FORMAT;
void LogPrintBlue(const char* format, ...) TESSALY_LOG_FORMAT;
void LogPrintRed(const char* format, ...) TESSALY_LOG_FORMAT;
void LogPrintGreen(const char* format, ...) TESSALY_LOG_FORMAT;
void LogPrintBold(const char* format, ...) TESSALY_LOG_FORMAT;
void LogPrint(const char* format, ...) TESSALY_LOG_FORMAT;
void LogNewLine();
