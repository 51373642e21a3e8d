#include "game/field/records/character_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "game/field/records/char_status.h"
#include "game/field/records/character_file.h"
#include "game/field/records/game_object.h"
#include "game/field/records/object_tables.h"
#include "platform/os/file_replace.h"
#include "platform/paths/paths.h"

namespace {

void ReportProblem(const std::string& path, const std::string& what)
{
    LogPrintRed("%s: %s", path.c_str(), what.c_str());
    LogNewLine();
}

} // namespace

std::string CharacterFilePath(int32_t slot)
{
    char name[32];
    // %02d gives two digits for slots 0 to 99. The resolved path finds the existing folder
    // whatever its case, as the last save test shows with "Save".
    std::snprintf(name, sizeof name, "SAVE\\Char%02d.sav", static_cast<int>(slot));
    return plat::paths::resolve(name);
}

std::string SaveFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return "Saveフォルダが見つかりません";
    case ENOTDIR:
        return "Saveフォルダの場所にファイルがあります";
    case EACCES:
    case EPERM:
        return "Saveフォルダに書き込む権限がありません";
    case EROFS:
        return "Saveフォルダは読み取り専用です";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空きが足りません";
    case EEXIST:
        return "一時ファイルの場所に消せないものがあります";
    case EISDIR:
        return "セーブファイルの場所にフォルダがあります";
    default:
        // Codes without a message of their own fall back to the C library's text.
        return std::strerror(error);
    }
}

SaveResult SaveCharacter(GameObject* object, int32_t slot, CharStatus* status)
{
    if (object == nullptr)
        return { false, slot, "セーブするキャラクターがいません" };
    const std::string path = CharacterFilePath(slot);
    // Set before encoding, so the written file carries attackFlag 1, and a loaded character has it
    // too.
    object->attackFlag = 1;
    if (status == nullptr)
        status = GetCharStatus(object);
    const plat::os::ReplaceResult replaced = plat::os::replace_file_whole(path, EncodeCharacterFile(*object, status));
    // The saver's own cached equipment records are usable again after the save, as the round-trip
    // test checks.
    if (status != nullptr)
        status->RefreshEquipment();
    if (replaced)
        return { true, slot, {} };
    SaveResult failed { false, slot, SaveFailureReason(replaced.error) };
    ReportProblem(path, "セーブファイルを書き込めませんでした: " + failed.reason);
    return failed;
}

uint32_t LoadCharacter(GameObject* object, int32_t slot)
{
    const std::string path = CharacterFilePath(slot);
    std::string bytes;
    // The read is capped at kCharacterFileBytes, so an oversized file (5000 bytes in the tests)
    // ends as damaged, not read.
    const FileWholeResult read = FileReadWhole(path.c_str(), kCharacterFileBytes, bytes);
    switch (read.end) {
    case FileWholeEnd::Read:
        break;
    case FileWholeEnd::Missing: // the end of the list
        return kCharacterMissing;
    case FileWholeEnd::Unreadable:
        ReportProblem(path, std::string("開けません: ") + std::strerror(read.error));
        return kCharacterDamaged;
    case FileWholeEnd::Refused: // already logged
        return kCharacterDamaged;
    }

    // When the object or its status record is null, the decode goes into these locals, so the file
    // is still fully checked.
    CharStatus scratch;
    CharStatus* status = GetCharStatus(object);
    GameObject unused;
    const CharacterFileResult result
        = DecodeCharacterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            object != nullptr ? *object : unused, status != nullptr ? *status : scratch);
    if (!result.ok) {
        ReportProblem(path, result.error);
        return kCharacterDamaged;
    }
    // The decoder gives one string per corrected value, such as "look 7 -> 3", and each is logged
    // as its own line.
    for (const std::string& correction : result.corrections)
        ReportProblem(path, "範囲外の値を直しました: " + correction);
    return kCharacterLoaded;
}
