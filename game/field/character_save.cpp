#include "game/field/character_save.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "game/field/char_status.h"
#include "game/field/character_file.h"
#include "game/field/game_object.h"
#include "game/field/object_tables.h"
#include "platform/paths/paths.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void ReportProblem(const std::string& path, const std::string& what)
{
    LogPrintRed("%s: %s", path.c_str(), what.c_str());
    LogNewLine();
}

// Writes the bytes to a new file beside path and renames it over path.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    std::FILE* raw = std::fopen(temporary.c_str(), "wb");
    if (raw == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size() && std::fflush(raw) == 0;
    const bool closed = std::fclose(raw) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string CharacterFilePath(int32_t slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "SAVE\\Char%02d.sav", static_cast<int>(slot));
    return plat::paths::resolve(name);
}

void SaveCharacter(GameObject* object, int32_t slot, CharStatus* status)
{
    if (object == nullptr)
        return;
    const std::string path = CharacterFilePath(slot);
    object->attackFlag = 1;
    if (status == nullptr)
        status = GetCharStatus(object);
    if (!WriteWhole(path, EncodeCharacterFile(*object, status)))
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
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (bytes.size() > kCharacterFileBytes) {
        ReportProblem(path, "ファイルが大きすぎます（1116バイトを超えています）");
        return 1;
    }

    CharStatus scratch;
    CharStatus* status = GetCharStatus(object);
    GameObject unused;
    const CharacterFileResult result
        = DecodeCharacterFile(bytes, object != nullptr ? *object : unused, status != nullptr ? *status : scratch);
    if (!result.ok) {
        ReportProblem(path, result.error);
        return 1;
    }
    for (const std::string& correction : result.corrections)
        ReportProblem(path, "範囲外の値を直しました: " + correction);
    return 0;
}
