#pragma once
#include <array>
#include <cstdint>

// Root of every engine resource object: a reference count, a name, the two links through which
// one CBaseList holds the object, and a parent/child tree. Objects are created with new and end
// with the last Release; nothing here logs.
class CBaseObject {
public:
    static constexpr uint32_t kNameSize = 260;

    CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // Unused extension slot of the object tree; answers false.
    virtual bool Reserved(uint32_t a, uint32_t b, uint32_t c);

    uint32_t AddRef();
    uint32_t GetRefCount() const { return static_cast<uint32_t>(refCount_); }
    // Drops one reference and destroys the object when none is left. A count that reads as
    // negative or above 10000 is reported as 0.
    uint32_t Release();

    uint32_t GetChildCount() const { return childCount_; }
    CBaseObject* GetChild() const { return firstChild_; }
    CBaseObject* GetNext() const { return nextSibling_; }
    CBaseObject* GetParent() const { return parent_; }
    // The child joins the end of the sibling chain; the parent takes over the caller's reference.
    void AddChild(CBaseObject* child);

    // Names longer than 259 bytes are cut at a character boundary.
    void SetName(const char* name);
    const char* GetName() const { return name_.data(); }

protected:
    // Only Release destroys an object (and a manager's finaliser destroys its manager).
    virtual ~CBaseObject();
    friend class CBaseList;
    friend void DestroyObject(CBaseObject* object);

private:
    CBaseObject* listPrev_ = nullptr;
    CBaseObject* listNext_ = nullptr;
    CBaseObject* parent_ = nullptr;
    CBaseObject* firstChild_ = nullptr;
    CBaseObject* nextSibling_ = nullptr;
    int32_t refCount_ = 1;
    uint32_t childCount_ = 0;
    std::array<char, kNameSize> name_ {};
};

// Destroys an object whatever its reference count (the finalisers of the managers).
void DestroyObject(CBaseObject* object);

// Intrusive list of objects. It holds no references: clearing or destroying the list leaves the
// objects alone. An object sits in at most one list, because the links live in the object.
class CBaseList : public CBaseObject {
public:
    CBaseList() = default;

    void InsertEnd(CBaseObject* object);
    // The object must be in this list. Its own links are left as they were.
    void Erase(CBaseObject* object);
    void Clear();
    CBaseObject* GetTop() const { return head_; }
    CBaseObject* GetTail() const { return tail_; }
    static CBaseObject* GetNext(const CBaseObject* object) { return object->listNext_; }
    static CBaseObject* GetPrev(const CBaseObject* object) { return object->listPrev_; }
    uint32_t GetCount() const { return count_; }

protected:
    ~CBaseList() override = default;
    // Clears an object's list links after it was erased for good.
    static void ClearLinks(CBaseObject* object) { object->listPrev_ = object->listNext_ = nullptr; }

private:
    CBaseObject* head_ = nullptr;
    CBaseObject* tail_ = nullptr;
    uint32_t count_ = 0;
};

// Type tag of the typed object queries of the 3D classes. Identifiers compare by identity, never
// by text: only the four program-wide instances below are ever passed.
class CClassId {
public:
    explicit CClassId(const char* text);
    CClassId(const CClassId&) = delete;
    CClassId& operator=(const CClassId&) = delete;

    bool IsEqual(const CClassId& other) const { return this == &other; }
    const char* GetText() const { return text_.data(); }

private:
    std::array<char, 32> text_ {};
};

extern const CClassId ClassIdFrame; // "VozIruri::CFrame"
extern const CClassId ClassIdBaseMesh; // "VozIruri::CBaseMesh"
extern const CClassId ClassIdMaterial; // "VozIruri::CMaterial"
extern const CClassId ClassIdAnimationSet; // "VozIruri::AnimasionSet"
