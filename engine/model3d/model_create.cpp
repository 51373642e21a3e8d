// Making models from a file or from memory, with the textures their materials name.
#include "engine/core/log.h"
#include "engine/model3d/material.h"
#include "engine/model3d/model.h"
#include "engine/model3d/model_loader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Paths are capped to fit a buffer of this many bytes with its terminator.
constexpr size_t kPathSize = 260;

// A byte in these ranges starts a two-byte character. The scanners here skip its second byte, so
// that byte is never taken for a slash or backslash.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Index just past the last backslash (a trail byte of a two-byte character is no separator);
// 0 when there is none.
size_t AfterLastBackslash(const std::string& s)
{
    size_t after = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lead byte in the last position has no second byte and is checked as a byte of its own.
        // For a\b\c.x the result is 4, the index of c.
        if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (s[i] == '\\')
            after = i + 1;
    }
    return after;
}

// Keeps at most 259 characters; a 300-character path is cut to its first 259.
std::string Limited(std::string s)
{
    if (s.size() >= kPathSize)
        s.resize(kPathSize - 1);
    return s;
}

enum class Source { File, Memory };

// Loads the textures every material names, stage by stage, and hands them to the materials.
void LoadTextures(CModel* model, Source source, const char* file, uint32_t kind, uint32_t colorKey)
{
    // Each mesh and each material comes with a reference from its query, released once all its
    // stages are done.
    for (uint32_t i = 0; i < model->GetMeshCount(); ++i) {
        CBaseObject* object = nullptr;
        if (!model->QueryByIndex(i, ClassIdBaseMesh, &object))
            continue;
        auto* mesh = static_cast<CBaseMesh*>(object);
        for (uint32_t j = 0; j < mesh->GetMaterialCount(); ++j) {
            CMaterial* material = nullptr;
            if (!mesh->QueryMaterialByIndex(j, ClassIdMaterial, &material) || !material)
                continue;
            for (uint32_t stage = 0; stage < CMaterial::kStages; ++stage) {
                std::array<char, CMaterial::kTextureNameSize> name {};
                material->GetTextureName(stage, name.data());
                if (name[0] == '\0')
                    continue;
                if (source == Source::File) {
                    const std::string path = ModelTexturePathForFile(file, name.data());
                    CTexture* texture = TextureCreateFromFile(path.c_str(), kind, colorKey);
                    // The material keeps the full path as its texture name even when the load
                    // failed.
                    material->SetTextureName(stage, path.c_str());
                    if (texture) {
                        LogPrint("　MATERIAL [%d] [0x%08X] -> [0x%08X]", static_cast<int>(stage),
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(material)),
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(texture)));
                        LogNewLine();
                        material->SetTexture(stage, texture);
                        // The local reference from TextureCreateFromFile is dropped once the
                        // texture has been handed to the material.
                        TextureRelease(texture);
                    }
                } else {
                    // Unlike the file branch, this branch leaves the material's stored texture
                    // name as the loader wrote it.
                    const std::string path = ModelTexturePathForMemory(name.data());
                    LogPrint("　　");
                    CTexture* texture = TextureCreateFromFile(path.c_str(), kind, colorKey);
                    // A failed load leaves the stage without a texture.
                    material->SetTexture(stage, texture);
                    TextureRelease(texture);
                }
            }
            material->Release();
        }
        mesh->Release();
    }
}

} // namespace

std::string ModelTexturePathForFile(const char* modelFile, const char* textureName)
{
    // A null model name counts as empty: there is no folder, and the result is the texture's file
    // name alone.
    std::string folder = Limited(modelFile ? modelFile : "");
    bool trail = false;
    for (char& c : folder) {
        if (trail) {
            trail = false;
            continue;
        }
        if (IsLeadByte(static_cast<unsigned char>(c))) {
            trail = true;
            continue;
        }
        if (c == '/')
            c = '\\';
    }
    folder.resize(AfterLastBackslash(folder));
    return Limited(folder + Limited(ModelTextureFileName(textureName ? textureName : "")));
}

std::string ModelTexturePathForMemory(const char* textureName)
{
    std::string name = Limited(textureName ? textureName : "");
    // Only a drive path is cut: C:\x\y.bmp becomes y.bmp, while sub\y.bmp is kept whole. Forward
    // slashes are no separators here.
    if (name.size() >= 2 && name[1] == ':')
        name.erase(0, AfterLastBackslash(name));
    return name;
}

// The loader holds its own reference to the model and drops it when it goes out of scope, so the
// reference left is the caller's from GetModel.
CModel* CModelMgr::ZoroModelEx_CreateFromFile(
    const char* file, uint16_t vsMajor, uint16_t vsMinor, uint32_t kind, uint32_t colorKey)
{
    std::unique_ptr<CModelLoader> loader(new (std::nothrow) CModelLoader());
    if (!loader)
        return nullptr;
    LogPrintBlue("ZoroModelEx_CreateFromFile");
    LogPrint(" : [ %s ] : {", file ? file : "");
    LogNewLine();
    CModel* model = nullptr;
    // A null name fails after the header is logged, before any load is tried.
    if (!file || !loader->LoadFromFile(file, vsMajor, vsMinor, this) || !loader->GetModel(&model))
        return nullptr;
    LogPrint("} : Load Textures : {");
    LogNewLine();
    // Texture paths are resolved against the model file's folder.
    LoadTextures(model, Source::File, file, kind, colorKey);
    LogPrint("} : ");
    LogPrintGreen("Success!");
    LogNewLine();
    return model;
}

CModel* CModelMgr::ZoroModelEx_CreateFromMemory(
    const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor, uint32_t kind, uint32_t colorKey)
{
    std::unique_ptr<CModelLoader> loader(new (std::nothrow) CModelLoader());
    if (!loader)
        return nullptr;
    LogPrintBlue("ZoroModelEx_CreateFromMemory");
    LogPrint(" : {");
    LogNewLine();
    CModel* model = nullptr;
    if (!data || !loader->LoadFromMemory(data, size, vsMajor, vsMinor, this) || !loader->GetModel(&model))
        return nullptr;
    LogPrint("} : Load Textures : {");
    LogNewLine();
    // With no file to anchor them, textures are looked up by their own names.
    LoadTextures(model, Source::Memory, nullptr, kind, colorKey);
    LogPrint("} : ");
    LogPrintGreen("Success!");
    LogNewLine();
    return model;
}
