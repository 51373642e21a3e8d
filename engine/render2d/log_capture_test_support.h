#pragma once
// Test helper: runs the HTML log into a temporary file and reads it back as marked-up text, one
// line per log line: "[blue]...[/]" for blue fragments (likewise red, green, bold), "# text" for
// a heading, plain text as it is.
#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

class LogCapture {
public:
    LogCapture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaly_r2d_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dir_ = pattern;
        const std::string base = (dir_ / "system_log").string();
        LogSetFile(base.c_str(), "html");
        LogOpen("test");
    }
    ~LogCapture()
    {
        LogClose();
        LogSetFile(nullptr, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything written since the log opened (or since the last Take), marked up, with the
    // log's HTML entities read back as the characters they stand for.
    std::string Take() { return Unescape(TakeEscaped()); }

    // The same with the entities left as the log wrote them.
    std::string TakeEscaped()
    {
        std::ifstream in(dir_ / "system_log.html", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string body_mark = "alink=\"#444444\">\r\n";
        size_t start = all.find(body_mark);
        start = (start == std::string::npos) ? 0 : start + body_mark.size();
        std::string body = all.substr(start);
        std::string fresh = body.substr(std::min(taken_, body.size()));
        taken_ = body.size();
        return MarkUp(std::move(fresh));
    }

    // How many red (error) fragments marked-up text holds.
    static int CountRed(const std::string& text)
    {
        int count = 0;
        for (size_t at = text.find("[red]"); at != std::string::npos; at = text.find("[red]", at + 1))
            ++count;
        return count;
    }

private:
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
    {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    static std::string MarkUp(std::string text)
    {
        ReplaceAll(text,
            "<TABLE width=\"100%\" bgcolor=\"#000000\">\r\n  <TBODY>\r\n    <TR>\r\n      <TD align=\"center\">\r\n"
            "        <B>\r\n          <FONT color=\"WHITE\">",
            "# ");
        ReplaceAll(text, "</FONT>\r\n        </B>\r\n      </TD>\r\n    </TR>\r\n  </TBODY>\r\n</TABLE>\r\n", "\n");
        ReplaceAll(text, "<B><FONT color=\"BLUE\">", "[blue]");
        ReplaceAll(text, "<B><FONT color=\"RED\">", "[red]");
        ReplaceAll(text, "<B><FONT color=\"GREEN\">", "[green]");
        ReplaceAll(text, "</FONT></B>", "[/]");
        ReplaceAll(text, "<B>", "[bold]");
        ReplaceAll(text, "</B>", "[/]");
        ReplaceAll(text, "<BR>\r\n", "\n");
        return text;
    }
    static std::string Unescape(std::string text)
    {
        ReplaceAll(text, "&lt;", "<");
        ReplaceAll(text, "&gt;", ">");
        ReplaceAll(text, "&quot;", "\"");
        ReplaceAll(text, "&amp;", "&");
        return text;
    }

    std::filesystem::path dir_;
    size_t taken_ = 0;
};
