/*
 * Shows a message box through the platform layer and maps its answer to IDYES, IDNO or IDOK. The
 * two variadic entry points only gather their arguments for AppMsgBoxV.
 */
#include "engine/app/app.h"

#include "platform/os/os.h"

#include <cstdio>

int32_t AppMsgBoxV(uint32_t type, const char* caption, const char* format, va_list args)
{
    // The text is formatted once and shown as it is; it is never used as a format again.
    char text[1024] = {};
    // A null format leaves the text empty, and longer text is cut to 1023 bytes.
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    // No is the default only for a yes/no box that asks for the second button.
    const bool noFirst = yesNo && (type & 0xF00) == MB_DEFBUTTON2;
    const plat::os::BoxAnswer answer = plat::os::message_box(text, caption ? caption : "",
        yesNo ? plat::os::BoxButtons::YesNo : plat::os::BoxButtons::Ok,
        noFirst ? plat::os::BoxAnswer::No : plat::os::BoxAnswer::Yes);
    switch (answer) {
    case plat::os::BoxAnswer::Yes:
        return IDYES;
    case plat::os::BoxAnswer::No:
        return IDNO;
    // The answer from an Ok box becomes IDOK.
    default:
        return IDOK;
    }
}

int32_t AppMsgBox(uint32_t type, const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = AppMsgBoxV(type, caption, format, args);
    va_end(args);
    return result;
}

bool AppMsgBoxYesNo(const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = AppMsgBoxV(MB_YESNO | MB_ICONQUESTION, caption, format, args);
    va_end(args);
    return result == IDYES;
}
