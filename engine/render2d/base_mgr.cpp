#include "engine/render2d/base_mgr.h"

#include "engine/core/file_system.h"
#include "engine/core/sjis_text.h"
#include "engine/render2d/zoro_device.h"

#include <cstdint>
#include <cstdio>

namespace {

// Names are Shift-JIS: only single-byte letters fold. The second byte of a double-byte character
// may fall in the letter range ("\x83\x41" and "\x83\x61" are two katakana) and is compared as
// it is, or two different files would share one object.
bool EqualNoCase(const char* a, const char* b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (true) {
        if (lower(*a) != lower(*b))
            return false;
        if (*a == '\0')
            return true;
        const bool doubleByte = IsSjisLeadByte(static_cast<uint8_t>(*a)) && a[1] != '\0';
        ++a;
        ++b;
        if (doubleByte) {
            if (*a != *b)
                return false;
            ++a;
            ++b;
        }
    }
}

} // namespace

CBaseMgr::CBaseMgr(ZoroDevice* device)
    : device_(device)
{
    if (device_)
        device_->add_ref();
}

CBaseMgr::~CBaseMgr()
{
    // Each object comes off the list and forgets this manager before its release, so one that
    // survives keeps no pointer to a manager that is gone, and one that dies does not touch it.
    // Objects that a release takes down with it (children) leave the list on their own.
    while (CBaseObject* object = GetTop()) {
        Erase(object);
        ClearLinks(object);
        if (auto* deviceObject = dynamic_cast<CDeviceObject*>(object); deviceObject && deviceObject->manager_ == this)
            deviceObject->manager_ = nullptr;
        object->Release();
    }
    if (device_) {
        device_->release();
        device_ = nullptr;
    }
}

bool CBaseMgr::GetDevice(ZoroDevice** device)
{
    if (!device || !device_)
        return false;
    device_->add_ref();
    *device = device_;
    return true;
}

void* CBaseMgr::GetWindowHandle() { return device_ ? device_->focus_window() : nullptr; }

CBaseObject* CBaseMgr::SearchByName(const char* name)
{
    if (!name)
        return nullptr;
    for (CBaseObject* object = GetTop(); object; object = GetNext(object)) {
        if (EqualNoCase(object->GetName(), name)) {
            object->AddRef();
            return object;
        }
    }
    return nullptr;
}

void CDeviceObjectMgr::OnLostDevice()
{
    for (CBaseObject* object = GetTop(); object; object = GetNext(object))
        static_cast<CDeviceObject*>(object)->OnLostDevice();
}

void CDeviceObjectMgr::OnResetDevice()
{
    for (CBaseObject* object = GetTop(); object; object = GetNext(object))
        static_cast<CDeviceObject*>(object)->OnResetDevice();
}

void LogCreateOperation(const char* method) { LogPrintBlue("%s", method); }

void LogCreateFromFile(const char* method, const char* file)
{
    LogPrintBlue("%s", method);
    LogPrint(" : [ %s ] : ", file);
}

void LogCreateFromArchive(const char* method, const char* archive, const char* entry)
{
    LogPrintBlue("%s", method);
    LogPrint(": [ %s / %s ] : ", archive, entry);
}

void LogCreateResult(bool ok)
{
    if (ok)
        LogPrintGreen("Success!");
    else
        LogPrintRed("Failed!");
    LogNewLine();
}

bool ArchiveEntryName(const char* archive, const char* entry, std::array<char, kFilePathSize>& resolved,
    std::array<char, kFilePathSize>& name)
{
    if (!archive || !entry || !FileResolvePath(resolved.data(), archive))
        return false;
    const int length = std::snprintf(name.data(), name.size(), "%s[%s]", resolved.data(), entry);
    return length >= 0 && static_cast<size_t>(length) < name.size();
}
