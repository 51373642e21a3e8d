#pragma once
#include "engine/core/file_name.h"
#include "engine/core/log.h"
#include "engine/render2d/base_object.h"
#include "engine/render2d/device_object.h"

#include <array>
#include <new>
#include <utility>

class ZoroDevice;

// Base of every manager: one global instance per kind of object creates the objects, keeps them
// in its list in creation order, holds the device for them and finds shared ones by name.
//
// Each live object holds one reference on its manager, so the count is one plus the number of
// live objects; the finaliser destroys the manager whatever that count is.
class CBaseMgr : public CBaseList {
public:
    explicit CBaseMgr(ZoroDevice* device);

    // Writes the device with a reference added; false without a device.
    virtual bool GetDevice(ZoroDevice** device);
    virtual ZoroDevice* GetDevicePointer() { return device_; }
    virtual void* GetWindowHandle();
    virtual void OnLostDevice() { NoOperation(); }
    virtual void OnResetDevice() { NoOperation(); }

    // First listed object whose name matches without regard to ASCII case, with a reference
    // added; null when none does.
    CBaseObject* SearchByName(const char* name);

protected:
    // Releases every listed object once. An object that others still hold survives, detached:
    // it no longer refers to this manager and leaves no list when it goes.
    ~CBaseMgr() override;

private:
    ZoroDevice* device_ = nullptr;
};

// Manager of objects with default-pool resources: passes device loss and reset on to every
// listed object, in creation order.
class CDeviceObjectMgr : public CBaseMgr {
public:
    using CBaseMgr::CBaseMgr;
    void OnLostDevice() override;
    void OnResetDevice() override;

protected:
    ~CDeviceObjectMgr() override = default;
};

// ---- Module globals -------------------------------------------------------------------------
// Each manager lives in one module-global pointer, null while it does not exist.

// Makes the manager on the device and stores it; true when the global is set. A manager that
// already exists is kept.
template <class Mgr> bool ManagerInitialize(Mgr*& global, ZoroDevice* device)
{
    if (!global)
        global = new (std::nothrow) Mgr(device);
    return global != nullptr;
}

// Destroys the manager whatever its reference count and clears the global.
template <class Mgr> void ManagerFinalize(Mgr*& global)
{
    if (global) {
        Mgr* manager = global;
        global = nullptr;
        DestroyObject(manager);
    }
}

// ---- The creation pattern -------------------------------------------------------------------
// A create operation: (share by name) -> allocate and construct on the manager -> blue line
// naming the operation -> the object's create -> green "Success!" and the named object, or red
// "Failed!" and the object released. Only a successful object is named, so a failed one is never
// found by name.

// The blue operation line, e.g. "CLine2D::Create".
void LogCreateOperation(const char* method);
// The blue line of a file creation followed by " : [ file ] : ".
void LogCreateFromFile(const char* method, const char* file);
// The blue line of an archive creation followed by ": [ archive / entry ] : ".
void LogCreateFromArchive(const char* method, const char* archive, const char* entry);
// Green "Success!" or red "Failed!", then the line break.
void LogCreateResult(bool ok);

// Allocation and construction; null when memory runs out.
template <class T, class... Args> T* NewObject(Args&&... args)
{
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Ends a creation: logs the outcome; names and returns the object, or releases it (which takes it
// off its manager's list) and returns null. A null name leaves the name empty.
template <class T> T* FinishCreate(T* object, bool ok, const char* name = nullptr)
{
    LogCreateResult(ok);
    if (!ok) {
        object->Release();
        return nullptr;
    }
    if (name)
        object->SetName(name);
    return object;
}

// The whole pattern as the managers of primitives, sprites, lines, points, fonts and font
// sprites run it: construct T on the manager, log the method, run create(object).
template <class T, class Mgr, class Create> T* CreateLogged(Mgr* manager, const char* method, Create&& create)
{
    T* object = NewObject<T>(manager);
    if (!object)
        return nullptr;
    LogCreateOperation(method);
    return FinishCreate(object, std::forward<Create>(create)(*object));
}

// The shared object of that name, with one more reference; null when none is listed.
template <class T> T* FindShared(CBaseMgr* manager, const char* name)
{
    return static_cast<T*>(manager->SearchByName(name));
}

// The shared name of an archive entry's object, "archive[entry]" with the archive's resolved
// path, and that path. False for a missing argument, an archive not found, or a name that does not
// fit whole: a cut one could hand out another entry's picture.
bool ArchiveEntryName(const char* archive, const char* entry, std::array<char, kFilePathSize>& resolved,
    std::array<char, kFilePathSize>& name);
