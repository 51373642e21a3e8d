/*
 * Reference counting, parent-child trees, names and an intrusive doubly linked list for the
 * engine's objects. Release deletes an object at zero. The destructor unhooks the object from its
 * parent's child chain and releases each of its children once, so a child held elsewhere survives
 * as a root. CBaseList links objects through their own listPrev_ and listNext_ fields, so an
 * object sits in at most one list and Erase needs no search.
 */
#include "engine/render2d/base_object.h"

#include "engine/core/sjis_text.h"

#include <algorithm>
#include <cstring>

CBaseObject::CBaseObject() = default;

bool CBaseObject::Reserved(uint32_t, uint32_t, uint32_t) { return false; }

uint32_t CBaseObject::AddRef()
{
    ++refCount_;
    return static_cast<uint32_t>(refCount_);
}

uint32_t CBaseObject::Release()
{
    // A count already at 0 also deletes, so Release never takes a count below zero.
    if (refCount_ == 0 || --refCount_ == 0) {
        delete this;
        return 0;
    }
    const int32_t count = refCount_;
    // Reports 0 for a count below zero or above 10000 instead of the value.
    return (count < 0 || count > 10000) ? 0 : static_cast<uint32_t>(count);
}

void CBaseObject::AddChild(CBaseObject* child)
{
    if (!child)
        return;
    // The caller's reference passes to the tree: the parent's destructor releases the child once.
    // The chain is walked to append at the end.
    child->parent_ = this;
    child->nextSibling_ = nullptr;
    if (!firstChild_) {
        firstChild_ = child;
    } else {
        CBaseObject* last = firstChild_;
        while (last->nextSibling_)
            last = last->nextSibling_;
        last->nextSibling_ = child;
    }
    ++childCount_;
}

void CBaseObject::SetName(const char* name)
{
    if (!name)
        name = "";
    // Cut before a character that would not fit whole, so no lone lead byte is left behind.
    size_t length = 0;
    while (name[length] != '\0') {
        const size_t step = GetSjisCode(name + length, nullptr);
        // Stops before a character whose bytes would pass kNameSize - 1; a double-byte character
        // with one byte left is dropped whole.
        if (length + step > kNameSize - 1)
            break;
        length += step;
    }
    std::memcpy(name_.data(), name, length);
    name_[length] = '\0';
}

CBaseObject::~CBaseObject()
{
    if (parent_) {
        // The child count is kept in step with the chain that is unlinked below.
        --parent_->childCount_;
        if (parent_->firstChild_ == this) {
            parent_->firstChild_ = nextSibling_;
        } else {
            for (CBaseObject* sibling = parent_->firstChild_; sibling; sibling = sibling->nextSibling_) {
                if (sibling->nextSibling_ == this) {
                    sibling->nextSibling_ = nextSibling_;
                    break;
                }
            }
        }
    }
    // Children that others still reference survive as roots.
    CBaseObject* child = firstChild_;
    firstChild_ = nullptr;
    childCount_ = 0;
    while (child) {
        // The next sibling is saved first because Release may delete the child. With parent_
        // cleared, the child's destructor leaves this object alone.
        CBaseObject* next = child->nextSibling_;
        child->parent_ = nullptr;
        child->nextSibling_ = nullptr;
        child->Release();
        child = next;
    }
}

// Deletes whatever the count is; ManagerFinalize ends managers this way.
void DestroyObject(CBaseObject* object) { delete object; }

void CBaseList::InsertEnd(CBaseObject* object)
{
    // Appends at the tail, which keeps creation order.
    object->listPrev_ = tail_;
    object->listNext_ = nullptr;
    if (tail_)
        tail_->listNext_ = object;
    else
        head_ = object;
    tail_ = object;
    ++count_;
}

void CBaseList::Erase(CBaseObject* object)
{
    // Assumes the object is in this list. The object's own links are left for the caller to clear.
    CBaseObject* prev = object->listPrev_;
    CBaseObject* next = object->listNext_;
    if (prev && next) {
        next->listPrev_ = prev;
        prev->listNext_ = next;
    } else if (prev) {
        tail_ = prev;
        prev->listNext_ = nullptr;
    } else if (next) {
        head_ = next;
        next->listPrev_ = nullptr;
    } else {
        head_ = nullptr;
        tail_ = nullptr;
    }
    --count_;
}

void CBaseList::Clear()
{
    // Only the ends and the count are dropped; the objects keep their links.
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
}

CClassId::CClassId(const char* text)
{
    // At most size - 1 bytes are copied; a longer text is cut.
    const size_t length = std::min(std::strlen(text), text_.size() - 1);
    std::memcpy(text_.data(), text, length);
}

const CClassId ClassIdFrame("VozIruri::CFrame");
const CClassId ClassIdBaseMesh("VozIruri::CBaseMesh");
const CClassId ClassIdMaterial("VozIruri::CMaterial");
const CClassId ClassIdAnimationSet("VozIruri::AnimasionSet");
