// The how-to-play page the key configuration shows while L is held: each action and the key it
// sits on for the first two players at the game's default bindings, and what a pad's buttons do.
#include <array>
#include <string_view>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_texture.h"
#include "tools/sample-resources/art/screen_art.h"

namespace art {
namespace {

    struct Action {
        std::u8string_view name; // as the key configuration labels it
        std::string_view english;
        std::string_view key1, key2; // the first and second player's keys
    };

    // Player 2's menu key: the keyboard's 5 is bound to pad button 8, which no action uses, so
    // player 2 opens the menu from a pad only.
    constexpr std::array<Action, 7> kActions = { {
        { u8"移動", "Move", "\xE2\x86\x90\xE2\x86\x91\xE2\x86\x93\xE2\x86\x92", "G Y H J" },
        { u8"攻撃（弱）・決定", "Attack / OK", "Z", "W" },
        { u8"攻撃（強）・取消", "Strong attack / Cancel", "X", "E" },
        { u8"ジャンプ", "Jump", "C", "R" },
        { u8"スキル", "Skill", "V", "T" },
        { u8"スキルショートカット", "Skill shortcut", "L-Ctrl", "Q" },
        { u8"メニュー", "Menu", "F", "-" },
    } };

    void Keycap(cairo_t* cr, double x, double y, std::string_view key)
    {
        TextStyle style;
        style.size = 15;
        style.bold = true;
        style.fill = Hex(0x2A2A3A);
        const double tw = TextWidth(cr, key, style.size, true);
        const double w = std::max(30.0, tw + 14);
        RoundedBox(cr, x - w / 2, y - 13, w, 26, 5, MakeRamp(Hex(0xE8E8F0)), 1.5);
        Letter(cr, { x, y + 5 }, key, style, Align::Centre);
    }

} // namespace

void DrawHowToPlay(ArtSheet& sheet, const SheetJob& /*job*/)
{
    sheet.finish = Finish::Opaque;
    cairo_t* cr = sheet.cr();
    const double w = sheet.width(), h = sheet.height();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.16, 0.34);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.06, 0.16);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Noise(cr, 0, 0, w, h, 40, Hex(0x3A4A8A), 0.15, SeedOf("howto"));
    SetColour(cr, Hex(0xD8B860));
    cairo_set_line_width(cr, 3);
    RoundedBoxPath(cr, 12, 12, w - 24, h - 24, 10);
    cairo_stroke(cr);

    TextStyle title;
    title.size = 30;
    title.bold = true;
    title.fill = Hex(0xFFF0C0);
    title.outline = Hex(0x1A1430);
    title.outline_width = 2;
    Letter(cr, { w / 2, 58 }, u8"操作説明  HOW TO PLAY", title, Align::Centre);

    // The table: action, then each player's key.
    const double col1 = 440, col2 = 548, row0 = 110, step = 36;
    TextStyle head;
    head.size = 16;
    head.bold = true;
    head.fill = Hex(0xD8B860);
    Letter(cr, { col1, row0 - 26 }, u8"1P", head, Align::Centre);
    Letter(cr, { col2, row0 - 26 }, u8"2P", head, Align::Centre);
    TextStyle name;
    name.size = 18;
    name.fill = Hex(0xFFFFFF);
    TextStyle english;
    english.size = 11;
    english.fill = Hex(0xA8B4E0);
    for (size_t i = 0; i < kActions.size(); ++i) {
        const Action& a = kActions[i];
        const double y = row0 + step * static_cast<double>(i);
        if (i % 2 == 0) {
            SetColour(cr, Hex(0xFFFFFF), 0.06);
            cairo_rectangle(cr, 40, y - 18, w - 80, step);
            cairo_fill(cr);
        }
        Letter(cr, { 60, y + 7 }, a.name, name);
        Letter(cr, { 262, y + 5 }, a.english, english);
        Keycap(cr, col1, y - 2, a.key1);
        Keycap(cr, col2, y - 2, a.key2);
    }
    // The keys every player shares, and the pads. The scene writes its own line along the bottom
    // (how to reset the keys), so the page stops above y 430.
    TextStyle note;
    note.size = 15;
    note.fill = Hex(0xE8E8F0);
    const double y = row0 + step * static_cast<double>(kActions.size()) + 8;
    Letter(cr, { 60, y }, u8"Enter・Space：決定    Esc：終了の確認", note);
    Letter(cr, { 60, y + 26 }, u8"ゲームパッド：ボタン1〜6が上から順に並びます", note);
    english.size = 13;
    Letter(
        cr, { 60, y + 50 }, "Pads: buttons 1-6 act in the order above. Keys can be swapped on this screen.", english);
}

} // namespace art
