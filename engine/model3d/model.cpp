/*
 * CModel holds the top frames of a model's frame tree, flat lists of frames and meshes gathered
 * from the first top frame, and the animation sets it binds to every frame. Device loss and reset,
 * rendering and animation binding go through those lists; transforms and animation time go through
 * the first top frame. AddTopFrame must come before the Collect calls, and CollectFrames and
 * SetAnimationSets before BindAnimation. The free functions register the module's device hooks and
 * keep one global manager that receives loss and reset.
 */
#include "engine/model3d/model.h"

#include "engine/core/frame_link.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>

namespace {

CModelMgr* g_modelMgr = nullptr;

} // namespace

CModel::CModel(CModelMgr* manager)
    : CDeviceObject(manager)
{
}

// Only the animation sets and the top frames are released here; frames_ and meshes_ are cleared
// without a Release.
CModel::~CModel()
{
    for (CAnimationSet* set : sets_)
        if (set)
            set->Release();
    sets_.clear();
    frames_.clear();
    meshes_.clear();
    for (CFrame* frame : topFrames_)
        frame->Release();
    topFrames_.clear();
}

void CModel::OnLostDevice()
{
    for (CBaseMesh* mesh : meshes_)
        if (mesh)
            mesh->OnLostDevice();
}

void CModel::OnResetDevice()
{
    for (CBaseMesh* mesh : meshes_)
        if (mesh)
            mesh->OnResetDevice();
}

// Only the first top frame is walked; any later ones are held and released but not traversed.
CFrame* CModel::GetTopFrame() { return topFrames_.empty() ? nullptr : topFrames_.front(); }

void CModel::CollectFrames(uint32_t count)
{
    // count is an upper bound: if the tree yields 7 frames for a count of 10, the list is cut to
    // 7.
    frames_.assign(count, nullptr);
    uint32_t index = 0;
    if (CFrame* top = GetTopFrame(); top && count > 0)
        top->CollectFrames(frames_.data(), &index);
    // Never leave counted entries empty: the callers walk the whole array.
    frames_.resize(std::min(index, count));
}

void CModel::CollectMeshes(uint32_t count)
{
    meshes_.assign(count, nullptr);
    uint32_t index = 0;
    if (CFrame* top = GetTopFrame(); top && count > 0)
        top->CollectMeshes(meshes_.data(), &index);
    meshes_.resize(std::min(index, count));
}

void CModel::SetAnimationSets(const std::vector<CAnimationSet*>& sets)
{
    for (CAnimationSet* set : sets_)
        if (set)
            set->Release();
    // Takes over the given pointers without adding a reference, after releasing the previous sets.
    sets_ = sets;
}

void CModel::BindAnimation()
{
    // Every frame gets one slot per set before any binding, so BindAnimation(s, ...) always finds
    // slot s allocated.
    for (CFrame* frame : frames_)
        frame->AllocAnimation(static_cast<uint32_t>(sets_.size()));
    for (uint32_t s = 0; s < sets_.size(); ++s)
        for (CFrame* frame : frames_)
            frame->BindAnimation(s, sets_[s]);
}

void CModel::AddTopFrame(CFrame* frame)
{
    if (frame)
        topFrames_.push_back(frame);
}

void CModel::UpdateTransform(const CMatrix* matrix)
{
    if (CFrame* top = GetTopFrame())
        top->UpdateTransform(matrix, matrix);
}

void CModel::UpdateAnimation(float timeA, float timeB, uint32_t mode)
{
    if (CFrame* top = GetTopFrame())
        top->UpdateAnimation(timeA, timeB, mode);
}

uint32_t CModel::Rendering()
{
    uint32_t drawn = 0;
    for (CBaseMesh* mesh : meshes_)
        if (mesh)
            drawn += mesh->Render();
    // Adds the drawn count to the application's 3D polygon total, in addition to returning it.
    AppAddPolygonCount3D(drawn);
    return drawn;
}

bool ModelInitialize()
{
    // The hooks test g_modelMgr for null, so a loss or reset arriving before the manager exists or
    // after finalize does nothing.
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::Model, ModelOnLostDevice, ModelOnResetDevice);
    return ManagerInitialize(g_modelMgr, Zoro3D_GetDevice());
}

void ModelFinalize() { ManagerFinalize(g_modelMgr); }

void ModelOnLostDevice()
{
    if (g_modelMgr)
        g_modelMgr->OnLostDevice();
}

void ModelOnResetDevice()
{
    if (g_modelMgr)
        g_modelMgr->OnResetDevice();
}

CModelMgr* ModelGetManager() { return g_modelMgr; }
