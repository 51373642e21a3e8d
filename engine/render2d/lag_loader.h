#pragma once
#include "engine/render2d/lag_format.h"
#include "engine/render2d/rect2d.h"

#include <cstdint>
#include <vector>

// Reads one named picture of a LAG archive (see lag_format.h) through the engine's file system and
// turns it into an uncompressed 32-bit DDS file in memory, which the texture and sheet loaders
// hand to the image reader. A small value object: construct, Load, take the data, let it go.
class CLagLoader {
public:
    CLagLoader() = default;
    virtual ~CLagLoader();
    CLagLoader(const CLagLoader&) = delete;
    CLagLoader& operator=(const CLagLoader&) = delete;

    // Ordered dither of an 8-bit channel before it is cut to 5 or 4 bits.
    virtual uint32_t Dither5(uint32_t value, int32_t x, int32_t y);
    virtual uint32_t Dither4(uint32_t value, int32_t x, int32_t y);
    virtual void ConvertPixels(
        uint32_t width, uint32_t height, uint32_t srcFormat, const void* src, uint32_t dstFormat, void* dst);
    // The raw size of the named entry, 0 when it cannot be found or read. With buffer null only its
    // header is read; otherwise the buffer receives the raw texels. Each out pointer may be null.
    virtual uint32_t ReadEntry(const char* archive, const char* name, uint32_t* width, uint32_t* height,
        std::vector<uint8_t>* buffer, uint32_t* format);
    virtual uint32_t RawSize(uint32_t width, uint32_t height, uint32_t format);
    virtual bool IsCompressed(uint32_t format);
    // Expands a headerless LZSS stream into exactly size bytes; srcSize bounds the reading, and a
    // stream that ends early fails with dst empty.
    virtual bool DecodeLzss(const uint8_t* src, uint32_t srcSize, std::vector<uint8_t>& dst, uint32_t size);

    // Null on success, else the reason, which stays valid until the next failure.
    virtual const char* Load(const char* archive, const char* name);
    virtual void Release();
    virtual void GetBuffer(const uint8_t** data, uint32_t* pitch) const;
    virtual void GetSize(uint32_t* width, uint32_t* height) const;
    // 128 + width x height x 4 (0 when nothing is loaded).
    virtual uint32_t GetDataSize() const;
    // The whole DDS file, header first; null when nothing is loaded.
    virtual const uint8_t* GetData() const;
    // Writes a rectangle of the picture (in picture pixels, clipped to it) into locked surface
    // memory whose first row starts at bits: 32-bit formats get the texels, 16-bit ones each channel
    // dithered and cut. False for any other format, an empty rectangle or no picture.
    virtual bool CopyRectToSurface(const RECT& rect, uint8_t* bits, int32_t pitch, uint32_t format);
    virtual bool CopyToSurface(uint8_t* bits, int32_t pitch, uint32_t format);

private:
    std::vector<uint8_t> data_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t pitch_ = 0;
};

// The texts Load gives.
inline constexpr const char* kLagCantLoad = "Can't Load LAG File";
inline constexpr const char* kLagNoMemory = "メモリ確保に失敗 空きメモリが不足している可能性があります";
