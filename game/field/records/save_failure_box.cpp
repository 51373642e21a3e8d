/*
 * Tells of a failed save in the engine's message box, either as a notice or as a yes/no retry
 * question, both naming the slot and the reason.
 */
#include "game/field/records/save_failure_box.h"

#include "engine/app/engine_api.h"

namespace {

constexpr const char* kCaption = "セーブエラー";

} // namespace

void ShowSaveFailure(const SaveResult& failure)
{
    // The slot is printed with %02d, so slot 3 reads Char03.sav.
    AppMsgBox(MB_OK | MB_ICONHAND, kCaption,
        "Char%02d.sav をセーブできませんでした。\n%s\n元のセーブファイルは変わっていません。",
        static_cast<int>(failure.slot), failure.reason.c_str());
}

bool AskToRetrySave(const SaveResult& failure)
{
    return AppMsgBoxYesNo(kCaption,
        "Char%02d.sav をセーブできませんでした。\n%s\n元のセーブファイルは変わっていません。\nもう一度セーブしますか？",
        static_cast<int>(failure.slot), failure.reason.c_str());
}
