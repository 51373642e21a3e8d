/*
 * Turns .x data into a CModel. LoadFromFile reads the whole file into memory for LoadFromMemory,
 * which parses it and drops any model and pending sets held before. LoadFrame then builds frames,
 * meshes, materials and animation sets from the top-level objects. The tree is flattened into the
 * model's frame and mesh arrays, the sets are handed over, animation is bound, bone meshes are
 * linked to frames, and the model is posed at time 0 under an identity matrix. The loader keeps
 * one model reference until it is destroyed; GetModel gives the caller another.
 */
#include "engine/model3d/model_loader.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/model3d/key_curve.h"
#include "engine/model3d/material.h"
#include "engine/model3d/mesh.h"
#include "platform/mesh/mesh_loader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace xf = plat::xfile;
namespace pm = plat::mesh;

namespace {

constexpr uint32_t kMeshOptions = pm::mesh_systemmem;

// Key types of an AnimationKey and the number of values each key carries.
constexpr uint32_t kKeyRotation = 0;
constexpr uint32_t kKeyScale = 1;
constexpr uint32_t kKeyPosition = 2;
// Type 3 has no case in the key reader, so a block of that type is skipped like any unknown type.
constexpr uint32_t kKeyMatrix = 4;

// An empty handle matches no type, so callers need not check children for null first.
bool IsType(const xf::Data& data, const xf::Guid& id) { return data && data.type_id() == id; }

// A name cut to fit a buffer of `size` bytes with its terminator; the default when unnamed.
std::string NameOf(const xf::Data& data, size_t size, const char* fallback)
{
    std::string name = data ? data.name() : std::string();
    if (name.empty())
        return fallback;
    // With size 64, a 70-character name keeps its first 63; callers pass 256 or 64.
    if (name.size() > size - 1)
        name.resize(size - 1);
    return name;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Counts every frame in the tree and each frame that carries a mesh. A frame holds at most one
// mesh, so the second count is the number of meshes.
void CountTree(CFrame* frame, uint32_t& frames, uint32_t& meshes)
{
    ++frames;
    if (frame->GetMesh())
        ++meshes;
    for (CFrame* child : frame->GetChildren())
        CountTree(child, frames, meshes);
}

void MemoryError()
{
    LogPrintRed("メモリの確保に失敗");
    LogNewLine();
}

// One parsed key: only as many leading values as its type needs are filled.
struct Key {
    uint32_t time;
    std::array<float, 16> values;
};

} // namespace

// Returns a pointer into path just past its last backslash, or path itself when there is none. A
// lead byte followed by the terminator is read as a byte of its own.
const char* ModelTextureFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '\\')
            name = p + 1;
    }
    return name;
}

CModelLoader::~CModelLoader()
{
    if (model_)
        model_->Release();
    // Sets the model never took over are still ours.
    for (CAnimationSet* set : sets_)
        set->Release();
}

bool CModelLoader::GetModel(CModel** out)
{
    // The loader keeps its own reference; the one added here is the caller's to release.
    if (!model_ || !out)
        return false;
    model_->AddRef();
    *out = model_;
    return true;
}

bool CModelLoader::LoadFromFile(const char* file, uint16_t vsMajor, uint16_t vsMinor, CModelMgr* manager)
{
    FileStream* stream = FileOpen(file, true);
    if (!stream) {
        LogPrint("} : ");
        LogPrintRed("ファイルが読み込めませんでした");
        LogNewLine();
        return false;
    }
    const uint32_t size = FileGetSize(stream);
    // Files above kMaxFileBytes are refused before any buffer is allocated.
    if (size > kMaxFileBytes) {
        FileClose(stream);
        LogPrintRed("ファイルが大きすぎます [ %s ] [ %u bytes ]", file, size);
        LogNewLine();
        return false;
    }
    // An empty file still gets a one-byte zeroed buffer, so the parser receives a non-null pointer
    // with a size of 0.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size ? size : 1]());
    if (!block) {
        FileClose(stream);
        MemoryError();
        return false;
    }
    const uint32_t read = FileRead(stream, size, block.get());
    FileClose(stream);
    // Only the bytes actually read are parsed, which may be fewer than the reported size.
    const bool result = LoadFromMemory(block.get(), read, vsMajor, vsMinor, manager);
    char resolved[kFilePathSize] = {};
    // The model is named after the resolved path only when the path resolves; the parse result is
    // returned either way.
    if (model_ && FileResolvePath(resolved, file))
        model_->SetName(resolved);
    return result;
}

bool CModelLoader::LoadFromMemory(
    const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor, CModelMgr* manager)
{
    CMatrix identity;
    identity.Identity();
    vsMajor_ = vsMajor;
    vsMinor_ = vsMinor;
    std::string error;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::unique_ptr<xf::File> file
        = xf::File::read(std::span<const uint8_t>(bytes, bytes ? size : 0), xf::Templates::standard(), error);
    if (!file) {
        LogPrintRed("列挙オブジェクトの作成に失敗 / ファイルがないか無効な可能性があります [ %s ]", error.c_str());
        LogNewLine();
        return false;
    }
    // Warnings are logged but do not stop the load.
    for (const std::string& warning : file->warnings()) {
        LogPrintRed("%s", warning.c_str());
        LogNewLine();
    }

    // A second load on the same loader replaces the earlier model and any sets not yet handed
    // over.
    if (model_)
        model_->Release();
    for (CAnimationSet* set : sets_)
        set->Release();
    sets_.clear();
    model_ = new CModel(manager);
    frameCount_ = meshCount_ = 0;
    LoadFrame(*file);

    CFrame* top = model_->GetTopFrame();
    if (!top) {
        // Nothing to hang a tree on: the load fails and leaves no half-built model to hand out.
        LogPrintRed("フレームもメッシュもありません");
        LogNewLine();
        model_->Release();
        model_ = nullptr;
        return false;
    }
    top->LogHierarchy();
    // The arrays hold what the tree holds, so no entry is ever empty.
    uint32_t frames = 0, meshes = 0;
    CountTree(top, frames, meshes);
    model_->CollectFrames(frames);
    model_->CollectMeshes(meshes);
    model_->SetAnimationSets(sets_);
    // The model now holds the sets' references, so the loader's destructor must not release them
    // again.
    sets_.clear();
    model_->BindAnimation();
    LinkBones();
    // Poses the model at time 0 and computes the world matrices from the identity, so the model
    // has a pose before the caller updates it.
    model_->UpdateAnimation(0.0f, 0.0f, KeyInterpolationMode::Linear);
    model_->UpdateTransform(&identity);
    return true;
}

bool CModelLoader::LoadFrame(const xf::File& file)
{
    // Top-level frames and meshes in file order; each mesh on a frame of its own, named after it,
    // since a frame carries one mesh.
    std::vector<CFrame*> tops;
    CFrame* lone = nullptr; // the frame made for a mesh that came first, while nothing followed
    for (size_t i = 0; i < file.size(); ++i) {
        const xf::Data object = file.top(i);
        if (!object)
            continue;
        if (IsType(object, xf::ids::frame)) {
            auto* frame = new (std::nothrow) CFrame;
            if (!frame) {
                MemoryError();
                continue;
            }
            ++frameCount_;
            if (LoadChild(object, frame))
                tops.push_back(frame);
            else
                frame->Release();
        } else if (IsType(object, xf::ids::mesh)) {
            auto* frame = new (std::nothrow) CFrame;
            if (!frame) {
                MemoryError();
                continue;
            }
            ++frameCount_;
            frame->SetName(NameOf(object, 256, "NO_NAME").c_str());
            ++meshCount_;
            // The frame is kept even when LoadMesh fails, which leaves a frame without a mesh in
            // the tree.
            LoadMesh(object, frame);
            tops.push_back(frame);
            // lone is set only when this mesh is the first top-level item, and a later mesh clears
            // it. For a file holding just mesh M, lone is M's frame and is renamed FRAME_ROOT
            // below; a file holding just frame A keeps A's name.
            lone = tops.size() == 1 ? frame : nullptr;
        } else if (IsType(object, xf::ids::animation_set)) {
            auto* set = new (std::nothrow) CAnimationSet;
            if (!set) {
                MemoryError();
                continue;
            }
            // The set is kept even if its contents fail to load, and stays the loader's until
            // LoadFromMemory hands it to the model.
            sets_.push_back(set);
            LoadAnimationSet(object, set);
        }
    }
    if (tops.size() == 1) {
        // One tree (or one mesh, whose frame is the root) needs no root of its own.
        if (tops.front() == lone)
            lone->SetName("FRAME_ROOT");
        model_->AddTopFrame(tops.front());
        return true;
    }
    // With no frames or meshes, no top frame is added, and LoadFromMemory then fails.
    if (tops.empty())
        return true;
    // Exporters often write each object as a tree of its own, or bare meshes side by side: one
    // root gathers them, so the whole file is collected, animated and drawn as one model.
    auto* root = new (std::nothrow) CFrame;
    if (!root) {
        MemoryError();
        for (CFrame* frame : tops)
            frame->Release();
        // With no top frame left, LoadFromMemory then fails the load.
        return false;
    }
    ++frameCount_;
    root->SetName("FRAME_ROOT");
    // A file with frame A and mesh M becomes FRAME_ROOT with children A and a frame named M, in
    // file order.
    for (CFrame* frame : tops)
        root->AddChild(frame);
    model_->AddTopFrame(root);
    return true;
}

bool CModelLoader::LoadChild(const xf::Data& object, CFrame* frame)
{
    // Frame names keep up to 255 characters; an unnamed frame is named NO_NAME.
    frame->SetName(NameOf(object, 256, "NO_NAME").c_str());
    for (size_t i = 0; i < object.child_count(); ++i) {
        const xf::Data child = object.child(i);
        // Child types other than a transform matrix, a frame or a mesh are ignored.
        if (IsType(child, xf::ids::frame_transform_matrix)) {
            LoadTransformMatrix(child, frame);
        } else if (IsType(child, xf::ids::frame)) {
            auto* sub = new (std::nothrow) CFrame;
            if (!sub) {
                MemoryError();
                continue;
            }
            ++frameCount_;
            if (LoadChild(child, sub))
                frame->AddChild(sub);
            else
                sub->Release();
        } else if (IsType(child, xf::ids::mesh)) {
            ++meshCount_;
            LoadMesh(child, frame);
        }
    }
    return true;
}

bool CModelLoader::LoadTransformMatrix(const xf::Data& object, CFrame* frame)
{
    const std::span<const uint8_t> data = object.lock();
    // Only a block of exactly 16 floats is taken; any other size leaves the frame's matrix as it
    // was.
    if (data.size() == 64) {
        float m[16];
        std::memcpy(m, data.data(), sizeof m);
        frame->SetMatrix(m);
    }
    return true;
}

// Every failure is logged and the mesh skipped, and the result is true in all cases, so one bad
// mesh does not stop the rest of the file.
bool CModelLoader::LoadMesh(const xf::Data& object, CFrame* parent)
{
    // Mesh names keep up to 63 characters.
    const std::string name = NameOf(object, 64, "NO_NAME");
    LogPrintBlue("<--- メッシュのロード [ %s ]", name.c_str());
    LogNewLine();
    pm::LoadedMesh loaded;
    std::string error;
    if (!pm::load_skin_mesh(object, kMeshOptions, loaded, error)) {
        LogPrintRed("メッシュのロードに失敗 [ %s ]", error.c_str());
        LogNewLine();
        return true;
    }
    const uint32_t bones = loaded.skin.bone_count();
    if (bones > kMaxBones) {
        LogPrintRed("１つのメッシュに使えるボーン数は %d までです", static_cast<int>(kMaxBones));
        LogNewLine();
        return true;
    }
    CBaseMesh* mesh = nullptr;
    // Any bone influence selects the skinned mesh type, and only then is the skin passed to
    // LoadMesh.
    if (bones > 0)
        mesh = new (std::nothrow) CBoneMesh(vsMajor_, vsMinor_);
    else
        mesh = new (std::nothrow) CMesh(vsMajor_, vsMinor_);
    if (!mesh) {
        MemoryError();
        return true;
    }
    mesh->SetName(name.c_str());
    // Materials are added to the mesh before its geometry is loaded.
    if (!LoadMaterials(mesh, loaded.materials)
        || !mesh->LoadMesh(loaded.mesh, bones > 0 ? &loaded.skin : nullptr, loaded.adjacency.data())) {
        mesh->Release();
        return true;
    }
    if (!parent->SetMesh(mesh)) {
        // A frame carries one mesh: a second one would be lost, so it is let go in the open.
        LogPrintRed("フレームには既にメッシュがあります [ %s ] [ %s ]", parent->GetName(), name.c_str());
        LogNewLine();
        mesh->Release();
        return true;
    }
    LogPrintGreen("Complete --->");
    LogNewLine();
    return true;
}

// Only stage 0 is named, with the file name taken from the path the mesh gives.
bool CModelLoader::LoadMaterials(CBaseMesh* mesh, const std::vector<pm::Material>& materials)
{
    for (const pm::Material& source : materials) {
        auto* material = new (std::nothrow) CMaterial;
        if (!material) {
            MemoryError();
            // On allocation failure, the materials already added stay with the mesh, which the
            // caller then releases.
            return false;
        }
        Material3D copy;
        copy.diffuse = source.diffuse;
        copy.ambient = source.ambient;
        copy.specular = source.specular;
        copy.emissive = source.emissive;
        copy.power = source.power;
        if (source.has_texture && !source.texture_filename.empty()) {
            material->SetTextureName(0, ModelTextureFileName(source.texture_filename.c_str()));
            // A textured material gets a diffuse of 1 in its first three components, while the
            // fourth keeps the file's value.
            copy.diffuse[0] = copy.diffuse[1] = copy.diffuse[2] = 1.0f;
        }
        material->SetMaterial(&copy);
        mesh->AddChild(material);
    }
    return true;
}

bool CModelLoader::LoadAnimationSet(const xf::Data& object, CAnimationSet* set)
{
    // Set names keep up to 63 characters; an unnamed set gets an empty name.
    set->SetName(NameOf(object, 64, "").c_str());
    for (size_t i = 0; i < object.child_count(); ++i) {
        const xf::Data child = object.child(i);
        if (!IsType(child, xf::ids::animation))
            continue;
        auto* animation = new (std::nothrow) CAnimation;
        if (!animation) {
            MemoryError();
            return false;
        }
        // The animation joins the set before its keys are read, so it stays with the set whatever
        // its keys hold.
        set->AddChild(animation);
        if (!LoadAnimationKey(child, animation, set))
            return false;
    }
    return true;
}

bool CModelLoader::LoadAnimationKey(const xf::Data& object, CAnimation* animation, CAnimationSet* set)
{
    float largest = 0;
    // The raw children are read at the same index to recover the written name of a reference that
    // resolved to no object.
    const std::vector<xf::Child>& raw = object.object()->children();
    for (size_t i = 0; i < object.child_count(); ++i) {
        const xf::Data child = object.child(i);
        // The reference to the animated frame names the animation; one that names no object
        // still carries the name it was written with.
        std::string frameName = child ? child.name() : std::string();
        if (!child && i < raw.size() && raw[i].reference)
            frameName = raw[i].ref_name;
        // Names are cut to fit kNameSize with its terminator; a later named child overwrites an
        // earlier one.
        if (!frameName.empty()) {
            if (frameName.size() > CBaseObject::kNameSize - 1)
                frameName.resize(CBaseObject::kNameSize - 1);
            animation->SetName(frameName.c_str());
            continue;
        }
        if (!IsType(child, xf::ids::animation_key))
            continue;

        xf::LockReader reader(child.lock());
        uint32_t type = 0, count = 0;
        if (!reader.u32(type) || !reader.u32(count))
            continue;
        uint32_t values = 0;
        switch (type) {
        case kKeyRotation:
            values = 4;
            break;
        case kKeyScale:
        case kKeyPosition:
            values = 3;
            break;
        case kKeyMatrix:
            values = 16;
            break;
        default:
            continue; // other key types are not ours to read
        }
        // Every key must say it holds the values its type needs, and all of them must be there.
        const uint64_t keyBytes = 8 + 4ull * values;
        // Checked in 64 bits before any key is allocated. A rotation key takes 8 + 4 × 4 = 24
        // bytes, so 10 keys need at least 240 bytes left; a count of 0 is refused.
        bool fits = count > 0 && reader.left() >= keyBytes * count;
        std::vector<Key> keys;
        if (fits) {
            keys.resize(count);
            for (Key& key : keys) {
                uint32_t n = 0;
                // Each key is its time, its value count and then the values. A count that differs
                // from the type's marks the whole block as broken.
                fits = reader.u32(key.time) && reader.u32(n) && n == values;
                for (uint32_t v = 0; fits && v < values; ++v)
                    fits = reader.f32(key.values[v]);
                if (!fits)
                    break;
            }
        }
        if (!fits) {
            LogPrintRed(
                "アニメーションキーが壊れています [ %s ] [ type %u ] [ %u keys ]", animation->GetName(), type, count);
            LogNewLine();
            continue;
        }
        // Curves are looked up by time: keys out of order would make them unreadable.
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });

        auto makeCurve = [&](int32_t& handle) {
            // A second key block of a type replaces the first.
            KeyCurveRelease(handle);
            handle = KeyCurveCreate(static_cast<int32_t>(count));
        };
        auto setKey = [](int32_t handle, uint32_t index, float time, float value) {
            KeyCurveSetKey(handle, index, time, value, 0, 0, 0.0f, 0.0f);
        };
        std::vector<QuaternionKey> quaternions;
        switch (type) {
        case kKeyRotation:
            makeCurve(animation->rotationCurve);
            for (uint32_t k = 0; k < count; ++k) {
                const Key& key = keys[k];
                // The rotation curve maps time to the key's index, whose quaternion sits in the
                // rotation key array. For keys at times 0, 40 and 80, the curve runs through the
                // values 0, 1 and 2.
                setKey(animation->rotationCurve, k, static_cast<float>(key.time), static_cast<float>(k));
                // The file's (w, x, y, z), turned the other way for the row-vector matrices.
                quaternions.push_back({ -key.values[1], -key.values[2], -key.values[3], key.values[0] });
            }
            animation->SetRotationKeys(quaternions.data(), count);
            break;
        case kKeyScale:
        case kKeyPosition: {
            // Scale and position each fill one curve per axis from values 0 to 2 of each key.
            int32_t* curves = type == kKeyScale ? animation->scaleCurves : animation->positionCurves;
            for (int axis = 0; axis < 3; ++axis) {
                makeCurve(curves[axis]);
                for (uint32_t k = 0; k < count; ++k)
                    setKey(curves[axis], k, static_cast<float>(keys[k].time), keys[k].values[axis]);
            }
            break;
        }
        case kKeyMatrix:
            // A matrix block replaces all seven curves, and each key matrix is split into scale,
            // translation and rotation below.
            for (int axis = 0; axis < 3; ++axis) {
                makeCurve(animation->scaleCurves[axis]);
                makeCurve(animation->positionCurves[axis]);
            }
            makeCurve(animation->rotationCurve);
            for (uint32_t k = 0; k < count; ++k) {
                const Key& key = keys[k];
                const float time = static_cast<float>(key.time);
                CMatrix m;
                std::memcpy(m.m, key.values.data(), sizeof m.m);
                CVector3D translation {}, scale {};
                CMatrix rotation;
                m.Decompose(&translation, &scale, &rotation);
                const float s[3] = { scale.x, scale.y, scale.z };
                const float t[3] = { translation.x, translation.y, translation.z };
                for (int axis = 0; axis < 3; ++axis) {
                    setKey(animation->scaleCurves[axis], k, time, s[axis]);
                    setKey(animation->positionCurves[axis], k, time, t[axis]);
                }
                setKey(animation->rotationCurve, k, time, static_cast<float>(k));
                // The rotation part becomes a quaternion after conversion to the device matrix
                // type.
                quaternions.push_back(plat::gfx::quaternion_rotation_matrix(ToDeviceMatrix(rotation)));
            }
            animation->SetRotationKeys(quaternions.data(), count);
            break;
        default:
            break;
        }
        // largest spans every key block of this animation; for keys at 0, 160 and 4800 it ends as
        // 4800, which SetValue receives below.
        for (const Key& key : keys)
            largest = std::max(largest, static_cast<float>(key.time));
    }
    // Times near the top of the u32 range round up to 2^32 as floats, which no u32 holds.
    constexpr float kPastLargestTime = 4294967296.0f;
    set->SetValue(largest >= kPastLargestTime ? UINT32_MAX : static_cast<uint32_t>(largest));
    return true;
}

// Must follow CollectFrames and CollectMeshes: each mesh is given the model's whole frame array
// and its size.
void CModelLoader::LinkBones()
{
    CBaseMesh** meshes = model_->GetMeshArray();
    for (uint32_t i = 0; i < model_->GetMeshCount(); ++i)
        meshes[i]->LinkBones(model_->GetFrameArray(), model_->GetFrameCount());
}
