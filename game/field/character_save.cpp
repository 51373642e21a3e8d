/*
 * Saves and loads a character's object and status record in a per-slot file. The slot number
 * builds the path. Saving encodes both records and replaces the file whole. Loading reads the file
 * with a size cap, decodes it into the object and its status, and logs each error or correction.
 */
#include "game/field/character_save.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/file_replace.h"
#include "engine/core/log.h"
#include "game/field/char_status.h"
#include "game/field/character_file.h"
#include "game/field/game_object.h"
#include "game/field/object_tables.h"
#include "platform/os/handles.h"
#include "platform/paths/paths.h"

namespace {

using File = plat::os::UniqueFile;

void ReportProblem(const std::string& path, const std::string& what)
{
    LogPrintRed("%s: %s", path.c_str(), what.c_str());
    LogNewLine();
}

} // namespace

std::string CharacterFilePath(int32_t slot)
{
    char name[32];
    // Slot 3 gives "SAVE\Char03.sav"; resolve turns it into a real path.
    std::snprintf(name, sizeof name, "SAVE\\Char%02d.sav", static_cast<int>(slot));
    return plat::paths::resolve(name);
}

void SaveCharacter(GameObject* object, int32_t slot, CharStatus* status)
{
    if (object == nullptr)
        return;
    const std::string path = CharacterFilePath(slot);
    // Set before encoding, so the saved copy and the live object both carry 1.
    object->attackFlag = 1;
    if (status == nullptr)
        status = GetCharStatus(object);
    // A failed write is only logged; the equipment refresh below still runs.
    if (!ReplaceFileWhole(path, EncodeCharacterFile(*object, status)))
        ReportProblem(path, "セーブファイルを書き込めませんでした");
    if (status != nullptr)
        status->RefreshEquipment();
}

uint32_t LoadCharacter(GameObject* object, int32_t slot)
{
    const std::string path = CharacterFilePath(slot);
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return 1;
    // One byte more than the largest form tells a long file from a whole one.
    std::vector<uint8_t> bytes(kCharacterFileBytes + 1);
    // fread returns the bytes read, so the vector shrinks to the file's real length.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (bytes.size() > kCharacterFileBytes) {
        ReportProblem(path, "ファイルが大きすぎます（1116バイトを超えています）");
        return 1;
    }

    // scratch and unused give the decoder a target when the object or its status is null; whatever
    // is decoded into them is thrown away.
    CharStatus scratch;
    CharStatus* status = GetCharStatus(object);
    GameObject unused;
    const CharacterFileResult result
        = DecodeCharacterFile(bytes, object != nullptr ? *object : unused, status != nullptr ? *status : scratch);
    if (!result.ok) {
        ReportProblem(path, result.error);
        return 1;
    }
    // Corrections are logged, but the load still counts as a success and returns 0.
    for (const std::string& correction : result.corrections)
        ReportProblem(path, "範囲外の値を直しました: " + correction);
    return 0;
}
