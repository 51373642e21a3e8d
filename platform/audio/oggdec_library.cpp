/*
 * Implements the C-style OggDec entry points over one process-wide OggDec, and keeps a name table
 * so callers bind those entry points by string, as with a loaded library. Initialize makes the
 * decoder once, and the create functions fail with a stored text while it is absent. When an
 * instance cannot be made, Keep copies the decoder's own error. GetLastError copies that text, cut
 * to fit the 512-byte buffer. oggdec_find checks a single hidden name under a mutex before the
 * table, so tests can make an export look missing.
 */
#include "platform/audio/oggdec_library.h"

#include "platform/audio/byte_reader.h"
#include "platform/audio/output.h"
#include "platform/paths/paths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// decoder is null before OggDec_Initialize and after OggDec_Uninitialize. lastError holds the text
// of the latest failure.
struct Library {
    std::unique_ptr<plat::audio::OggDec> decoder;
    std::string lastError;
};

Library& State()
{
    static Library library;
    return library;
}

// Guards only the hidden name; the Library state is used without a lock.
std::mutex& HiddenLock()
{
    static std::mutex lock;
    return lock;
}

std::string& Hidden()
{
    static std::string name;
    return name;
}

// Every entry point is stored under one function-pointer type; a caller must cast it back to its
// exact type before calling it.
template <class F> plat::audio::OggDecProc Proc(F* function)
{
    return reinterpret_cast<plat::audio::OggDecProc>(function);
}

// What the library exports, by name.
struct Export {
    std::string_view name;
    plat::audio::OggDecProc proc;
};

const std::array<Export, 5>& Exports()
{
    static const std::array<Export, 5> table { {
        { "OggDec_Initialize", Proc(OggDec_Initialize) },
        { "OggDec_Uninitialize", Proc(OggDec_Uninitialize) },
        { "OggDec_CreateInstanceFromFileEx", Proc(OggDec_CreateInstanceFromFileEx) },
        { "OggDec_CreateInstanceFromMemory", Proc(OggDec_CreateInstanceFromMemory) },
        { "OggDec_GetLastError", Proc(OggDec_GetLastError) },
    } };
    return table;
}

// Returns null so a create function can report and fail in one statement.
plat::audio::OggDecInstance* Fail(const char* text)
{
    State().lastError = text;
    return nullptr;
}

// On success lastError is left as it was, and ownership passes to the caller as a raw pointer.
plat::audio::OggDecInstance* Keep(std::unique_ptr<plat::audio::OggDecInstance> instance)
{
    if (!instance)
        State().lastError = State().decoder->last_error();
    return instance.release();
}

} // namespace

bool OggDec_Initialize(void*, plat::audio::Mixer* mixer, uint32_t, uint32_t)
{
    Library& library = State();
    // A second call keeps the existing decoder, so its mixer stays and the new mixer argument is
    // ignored. The error text is cleared each time.
    if (!library.decoder)
        library.decoder = std::make_unique<plat::audio::OggDec>(mixer ? *mixer : plat::audio::shared_mixer());
    library.lastError.clear();
    return true;
}

void OggDec_Uninitialize() { State().decoder.reset(); }

plat::audio::OggDecInstance* OggDec_CreateInstanceFromFileEx(
    const char* path, uint32_t offset, uint32_t size, uint32_t flags)
{
    Library& library = State();
    if (!library.decoder)
        return Fail("the decoder is not initialised");
    if (!path)
        return Fail("no file name");
    // The region is checked against the file before anything is read from it.
    const std::unique_ptr<plat::audio::FileReader> reader
        = plat::audio::FileReader::open(plat::paths::resolve(path), offset, size);
    // The text names the size, the offset and the path, e.g. "cannot read 10 bytes at 0 of …".
    // Tests look for "lies outside" in it.
    if (!reader) {
        State().lastError = std::string("cannot read ") + std::to_string(size) + " bytes at " + std::to_string(offset)
            + " of " + path + ": the file is missing or the region lies outside it";
        return nullptr;
    }
    // The reader is destroyed when this function returns.
    return Keep(library.decoder->create_instance(*reader, flags));
}

plat::audio::OggDecInstance* OggDec_CreateInstanceFromMemory(const void* data, uint32_t size, uint32_t flags)
{
    Library& library = State();
    if (!library.decoder)
        return Fail("the decoder is not initialised");
    // A null pointer with size 0 is allowed; an empty span is passed on and the decoder decides.
    if (!data && size > 0)
        return Fail("no data");
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Keep(library.decoder->create_instance_from_memory(std::span<const uint8_t>(bytes, data ? size : 0), flags));
}

void OggDec_GetLastError(char* buffer)
{
    if (!buffer)
        return;
    const std::string& text = State().lastError;
    // A 700-byte text copies 511 bytes and puts the terminator at index 511.
    const size_t length = std::min(text.size(), kOggDecErrorSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

namespace plat::audio {

// The path is ignored; the handle exists only while the decoder is enabled.
const void* oggdec_open(const char*)
{
    // The handle only has to be told apart from null.
    return oggdec_enabled() ? &State() : nullptr;
}

OggDecProc oggdec_find(const void* library, std::string_view name)
{
    if (!library)
        return nullptr;
    {
        const std::lock_guard<std::mutex> hold(HiddenLock());
        // An empty hidden name hides nothing. The check comes before the table, so hiding a real
        // export makes it look absent.
        if (!Hidden().empty() && Hidden() == name)
            return nullptr;
    }
    for (const Export& entry : Exports())
        if (entry.name == name)
            return entry.proc;
    return nullptr;
}

void oggdec_hide_entry(std::string_view name)
{
    const std::lock_guard<std::mutex> hold(HiddenLock());
    // Only one name can be hidden; each call replaces the previous one.
    Hidden() = std::string(name);
}

} // namespace plat::audio
