// A picture's texture keeps only the picture in memory; the margin that rounding up to powers of
// two adds reads as clear texels. Every way of sampling must see exactly what a texture stored
// whole, with a clear margin, shows.
#include "platform/gfx/raster.h"
#include "platform/gfx/test_support.h"

namespace plat::gfx::test {
namespace {

    // Any draw that reads past texel 40 in u or texel 20 in v samples the margin.
    constexpr uint32_t kTexW = 64, kTexH = 32; // what callers see
    constexpr uint32_t kPicW = 40, kPicH = 20; // the picture in its top-left corner

    class PictureTexture : public DeviceFixture {
    protected:
        // The picture's texels, with the margin clear, as a texture stored whole holds them.
        std::vector<uint32_t> whole_texels(Format format) const
        {
            // A clear X8R8G8B8 texel is expected to have its top byte full, and a clear A8R8G8B8
            // texel to be zero.
            const uint32_t clear = format == Format::X8R8G8B8 ? 0xFF000000u : 0u;
            std::vector<uint32_t> whole(size_t(kTexW) * kTexH, clear);
            for (uint32_t y = 0; y < kPicH; ++y)
                for (uint32_t x = 0; x < kPicW; ++x)
                    whole[size_t(y) * kTexW + x] = picture_[size_t(y) * kPicW + x];
            return whole;
        }

        Ref<Texture> make_picture(Format format)
        {
            Ref<Texture> t;
            // Asks for a 64 x 32 texture of which only the top-left 40 x 20 picture is supplied.
            EXPECT_EQ(
                dev().create_image_texture(kTexW, kTexH, kPicW, kPicH, 0, format, Pool::Managed, t.put()), res::ok);
            Surface& s = *t->level(0);
            // Only the picture is stored, not the margin.
            EXPECT_EQ(s.stored_width(), kPicW);
            EXPECT_EQ(s.stored_height(), kPicH);
            for (uint32_t y = 0; y < kPicH; ++y)
                s.write_stored_row(y, picture_.data() + size_t(y) * kPicW, kPicW);
            return t;
        }

        std::vector<uint32_t> frame() const
        {
            const Surface& bb = *device_->back_buffer();
            return { bb.pixels(), bb.pixels() + size_t(bb.width()) * bb.height() };
        }

        // Built once per test, so both textures in a comparison carry the same texels.
        const std::vector<uint32_t> picture_ = random_texels(size_t(kPicW) * kPicH, 4711, 5);
    };

    struct Draw {
        const char* what;
        // u and v are in units of the whole texture: 40.f / 64 and 20.f / 32 end at the picture's
        // edge, so 52.f / 64 reaches 12 texels into the margin.
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    // Positions as drawn (the -0.5 shift included), texture coordinates over the whole texture.
    const Draw kDraws[] = {
        { "the picture one to one", -0.5f, -0.5f, 39.5f, 19.5f, 0, 0, 40.f / 64, 20.f / 32 },
        { "the whole texture one to one", 3.5f, 5.5f, 67.5f, 37.5f, 0, 0, 1, 1 },
        { "straddling the right margin", 1.5f, 1.5f, 33.5f, 17.5f, 20.f / 64, 2.f / 32, 52.f / 64, 18.f / 32 },
        { "straddling the bottom margin", 0.5f, 0.5f, 30.5f, 20.5f, 4.f / 64, 12.f / 32, 34.f / 64, 32.f / 32 },
        { "mirrored across the margin", -0.5f, -0.5f, 47.5f, 15.5f, 60.f / 64, 0, 12.f / 64, 16.f / 32 },
        { "scaled up", 0.5f, 0.5f, 79.5f, 47.5f, 0, 0, 50.f / 64, 30.f / 32 },
        { "scaled down", 0.5f, 0.5f, 20.5f, 10.5f, 0, 0, 1, 1 },
        { "wrapping past the edges", -0.5f, -0.5f, 79.5f, 47.5f, -0.5f, -0.25f, 1.5f, 1.25f },
    };

    TEST_F(PictureTexture, DrawsExactlyAsATextureStoredWhole)
    {
        // 2 formats × 2 path settings × 4 state mixes × 2 filters × 8 draws gives 256 comparisons.
        for (Format format : { Format::A8R8G8B8, Format::X8R8G8B8 })
            for (bool fast : { false, true })
                for (int states = 0; states < 4; ++states)
                    for (bool linear : { false, true })
                        for (const Draw& d : kDraws) {
                            std::vector<uint32_t> frames[2];
                            for (int picture = 0; picture < 2; ++picture) {
                                // Opened anew for each frame with identical settings, so only the
                                // texture differs between the two.
                                open(80, 48, Format::A8R8G8B8);
                                dev().set_fast_paths(fast);
                                Ref<Texture> t = picture ? make_picture(format)
                                                         : make_texture(kTexW, kTexH, whole_texels(format), format);
                                dev().set_texture(0, t.get());
                                // Bits 0 and 1 of states choose the two flags passed to
                                // sprite_states.
                                sprite_states((states & 1) != 0, (states & 2) != 0, 0x40);
                                dev().set_sampler_state(0, SamplerState::MagFilter, linear ? texf_linear : texf_point);
                                dev().set_sampler_state(0, SamplerState::MinFilter, linear ? texf_linear : texf_point);
                                fill(0x80402010u);
                                quad(d.x0, d.y0, d.x1, d.y1, 0xFFFFFFFFu, d.u0, d.v0, d.u1, d.v1);
                                frames[picture] = frame();
                                // Drawing, in any mode, must leave the store at picture width.
                                if (picture) { // nothing above stored the margin
                                    EXPECT_EQ(t->level(0)->stored_width(), kPicW);
                                }
                            }
                            // ASSERT stops at the first differing case, named by what and by the
                            // loop values.
                            ASSERT_EQ(frames[0], frames[1]) << d.what << ", format " << uint32_t(format) << ", fast "
                                                            << fast << ", states " << states << ", linear " << linear;
                        }
    }

    TEST_F(PictureTexture, ReadingOrLockingAsMemoryStoresTheWholeTexture)
    {
        // Way 0 reads the level through pixels() and way 1 through a read-only lock; either one
        // must make the level store all 64 x 32 texels.
        for (int way = 0; way < 2; ++way) {
            open(48, 24, Format::A8R8G8B8);
            Ref<Texture> t = make_picture(Format::A8R8G8B8);
            Surface& s = *t->level(0);
            // Drawn first from the picture alone: the row covers follow it.
            dev().set_texture(0, t.get());
            sprite_states(true, false, 0);
            fill(0x80402010u);
            // A 46 x 22 quad over u 0 to 46/64 and v 0 to 22/32 covers six columns and two rows of
            // margin beyond the picture.
            quad(-0.5f, -0.5f, 45.5f, 21.5f, 0xFFFFFFFFu, 0, 0, 46.f / 64, 22.f / 32);
            const std::vector<uint32_t> first = frame();

            const uint32_t* texels = nullptr;
            int32_t pitch = 0;
            LockedRect lr {};
            if (way == 0) {
                // Goes through the const Surface, as a plain read.
                texels = static_cast<const Surface&>(s).pixels();
                pitch = int32_t(kTexW);
            } else {
                ASSERT_EQ(t->lock_rect(0, &lr, nullptr, lock_read_only), res::ok);
                texels = static_cast<const uint32_t*>(lr.bits);
                // The pitch is in bytes; at four bytes a texel, dividing by 4 gives texels per
                // row.
                pitch = lr.pitch / 4;
            }
            EXPECT_EQ(s.stored_width(), kTexW) << way;
            EXPECT_EQ(s.stored_height(), kTexH) << way;
            ASSERT_EQ(pitch, int32_t(kTexW)) << way;
            const std::vector<uint32_t> expected = whole_texels(Format::A8R8G8B8);
            // Every texel, margin included, must match the layout of whole_texels.
            for (uint32_t y = 0; y < kTexH; ++y)
                for (uint32_t x = 0; x < kTexW; ++x)
                    ASSERT_EQ(texels[size_t(y) * size_t(pitch) + x], expected[size_t(y) * kTexW + x])
                        << way << " at " << x << ", " << y;
            if (way == 1)
                t->unlock_rect(0);

            // Drawn again from the whole store, with the covers worked out afresh.
            fill(0x80402010u);
            quad(-0.5f, -0.5f, 45.5f, 21.5f, 0xFFFFFFFFu, 0, 0, 46.f / 64, 22.f / 32);
            // The whole store must draw the same frame that the picture alone drew.
            EXPECT_EQ(frame(), first) << way;
        }
    }

    TEST(PixelStore, HugePagesOnlyWhereTheStoreFillsThem)
    {
        // 2 << 20 bytes is 2 MiB.
        constexpr size_t kHuge = size_t(2) << 20;
        struct Case {
            uintptr_t at;
            size_t bytes;
            detail::HugeSpan span;
        };
        const Case cases[] = {
            { 0, kHuge - 4096, {} }, // under one huge page
            { 0, kHuge, { 0, kHuge } }, // exactly one
            { 0, 3 * kHuge / 2, { 0, kHuge } }, // the half-filled second one is left out
            { 4096, 2 * kHuge, { kHuge - 4096, kHuge } }, // starts one page in: only the one it fills
            { 4096, kHuge, {} }, // spans two, fills neither
        };
        for (const Case& c : cases) {
            // At 4096 with 2 * kHuge bytes, the store runs from 4096 to 4 MiB + 4096. The only
            // whole huge page inside it is 2 MiB to 4 MiB, at offset kHuge - 4096 and kHuge bytes
            // long.
            const detail::HugeSpan span = detail::huge_span(c.at, c.bytes);
            EXPECT_EQ(span.offset, c.span.offset) << c.at << " + " << c.bytes;
            EXPECT_EQ(span.bytes, c.span.bytes) << c.at << " + " << c.bytes;
        }
    }

    TEST(PixelStore, StoresArriveClearWithoutBeingWritten)
    {
        // Small and large, reused after a free: a colour store relies on reading zero.
        for (size_t bytes : { size_t(4), size_t(60000), size_t(5) << 20, size_t(60000), size_t(5) << 20 }) {
            // The sizes repeat so the later small and large requests come after the earlier ones
            // were dirtied and freed; each store must still read as zero.
            auto* at = static_cast<uint32_t*>(detail::allocate_pixels(bytes));
            // Every 1021st word is sampled, and the last word is checked below.
            for (size_t i = 0; i < bytes / 4; i += 1021)
                ASSERT_EQ(at[i], 0u) << bytes << " at " << i;
            ASSERT_EQ(at[bytes / 4 - 1], 0u) << bytes;
            // Dirtied before freeing, so a reused store that was not cleared shows 0xDEADBEEF.
            std::fill(at, at + bytes / 4, 0xDEADBEEFu);
            detail::free_pixels(at, bytes);
        }
    }

} // namespace
} // namespace plat::gfx::test
