#include "engine/model3d/base_mesh.h"

#include "engine/core/log.h"

CBaseMesh::CBaseMesh(uint16_t vsMajor, uint16_t vsMinor)
    : vsMajor_(vsMajor)
    , vsMinor_(vsMinor)
{
}

void CBaseMesh::UpdateAnimation(float timeA, float timeB, uint32_t mode)
{
    if (!GetParent())
        return;
    for (CBaseObject* next = GetNext(); next; next = next->GetNext())
        if (auto* frame = dynamic_cast<CBaseFrame*>(next))
            frame->UpdateAnimation(timeA, timeB, mode);
}

void CBaseMesh::LogHierarchy()
{
    LogHierarchyWriteIndent();
    LogPrintBold("[ %s ]", GetName());
    LogNewLine();
}
