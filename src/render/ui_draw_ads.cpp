// The ads SDK's creatives, drawn over the interface: what a test ad of the sandbox looks like.

#include <cmath>
#include <string>

#include "render/ad_overlay.h"
#include "render/ui_draw_list.h"

namespace render {

namespace {

constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.15f, 1};
constexpr engine::Color kCard{0.16f, 0.42f, 0.78f, 1};
constexpr engine::Color kText{1, 1, 1, 1};
constexpr engine::Color kDarkText{0.08f, 0.08f, 0.1f, 1};
constexpr engine::Color kCloseButton{0.95f, 0.95f, 0.95f, 1};
constexpr engine::Color kBanner{0.98f, 0.8f, 0.22f, 1};
constexpr engine::Color kRectangle{0.3f, 0.74f, 0.45f, 1};
// At alpha 0.6 the interface stays visible behind the consent form, while kBackdrop, at alpha 1,
// covers it completely.
constexpr engine::Color kDim{0, 0, 0, 0.6f};

// An ad without a tier says so, rather than leaving the label with nothing after it.
std::string TierLine(const AdOnScreen& ad) {
    return "Tier: " + (ad.tier.empty() ? std::string("not named") : ad.tier);
}

// Rounds up, so that a countdown never reads zero while time is left: 4.2 gives "5 s", 0.3 gives
// "1 s", and only 0 itself gives "0 s".
std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<long long>(std::ceil(seconds))) + " s";
}

}  // namespace

void UiDrawList::AddText(std::string_view text, FontStyle style, float pixels, engine::Rect rect,
                         engine::TextAlignment alignment, engine::Color color) {
    // The atlas reads sizes below 1 as 1, so such text would come out larger than asked; it is
    // dropped instead.
    if (pixels < 1) return;
    // Layout appends to the list, so without this the text laid out before would be drawn again.
    glyphs_.clear();
    atlas_.Layout(text, style, pixels, rect, alignment, glyphs_);
    for (const GlyphQuad& g : glyphs_) {
        // Corners become an origin and an extent. The v extent may be negative, since page rows
        // run down while y goes up; AddQuad only interpolates it, so the sign does no harm.
        AddQuad({{g.x0, g.y0}, {g.x1 - g.x0, g.y1 - g.y0}},
                {{g.u0, g.v0}, {g.u1 - g.u0, g.v1 - g.v0}}, color, {}, UiShape::Glyph, 0, g.page);
    }
}

void UiDrawList::AddAds(int widthPixels, int heightPixels) {
    // Ads are placed against the whole screen, so they start with no clip in force.
    clips_.clear();
    for (const AdOnScreen& ad : state_.ads.shown) {
        switch (ad.kind) {
            case AdOnScreen::Kind::Banner:
                AddBannerAd(ad, widthPixels, heightPixels);
                break;
            case AdOnScreen::Kind::FullScreen:
                AddFullScreenAd(ad, widthPixels, heightPixels);
                break;
            case AdOnScreen::Kind::ConsentForm:
                AddConsentForm(widthPixels, heightPixels);
                break;
        }
    }
}

// Covers the screen with the backdrop and returns the card on it, for the caller to place text in.
// `margin` is a fraction of each screen side: 0.2 on a screen of 1000 by 500 puts the card at
// (200, 100), 600 by 300 in size.
engine::Rect UiDrawList::AddCover(engine::Color backdrop, engine::Color cardColor, float margin,
                                  int widthPixels, int heightPixels) {
    const float width = static_cast<float>(widthPixels);
    const float height = static_cast<float>(heightPixels);
    const engine::Rect screen{{0, 0}, {width, height}};
    AddShape(screen, screen, backdrop, UiShape::Rect, 0);
    const engine::Rect card{{width * margin, height * margin},
                            {width * (1 - 2 * margin), height * (1 - 2 * margin)}};
    AddShape(card, card, cardColor, UiShape::RoundedRect, 12 * PixelsPerDp(heightPixels));
    return card;
}

void UiDrawList::AddFullScreenAd(const AdOnScreen& ad, int widthPixels, int heightPixels) {
    const float dp = PixelsPerDp(heightPixels);
    const engine::Rect card = AddCover(kBackdrop, kCard, 0.2f, widthPixels, heightPixels);

    // Lines from the card's top down, each in a band of its own.
    float top = card.max().y - 24 * dp;
    // Each call takes a band one and a half times the text's size and moves `top` below it, so a
    // line left out leaves no gap. With 2 pixels to the dp, a size of 30 gives 60-pixel text in a
    // 90-pixel band.
    const auto line = [&](const std::string& text, FontStyle style, float sizeDp) {
        const float band = sizeDp * 1.5f * dp;
        AddText(text, style, sizeDp * dp, {{card.min.x, top - band}, {card.size.x, band}},
                engine::TextAlignment::MiddleCenter, kText);
        top -= band;
    };
    line("Test ad", FontStyle::Bold, 30);
    line(ad.format, FontStyle::Bold, 18);
    line("Ad unit: " + ad.adUnitId, FontStyle::Regular, 14);
    line(TierLine(ad), FontStyle::Regular, 14);
    // An ad with no reward time gets no such line; a time of zero or less reads as earned.
    if (ad.secondsToReward) {
        line(*ad.secondsToReward > 0 ? "Reward in " + WholeSeconds(*ad.secondsToReward)
                                     : std::string("Reward earned"),
             FontStyle::Bold, 16);
    }

    const engine::Rect close = CloseButtonRect(widthPixels, heightPixels);
    if (ad.closable) {
        AddShape(close, close, kCloseButton, UiShape::Disc, 0);
        AddText("X", FontStyle::Bold, close.size.y * 0.6f, close,
                engine::TextAlignment::MiddleCenter, kDarkText);
    } else {
        // Four buttons wide and ending at the button's right edge, so the right-aligned countdown
        // grows to the left: a button 40 wide at x 900 gives a band from 780 to 940.
        const engine::Rect wait{{close.min.x - close.size.x * 3, close.min.y},
                                {close.size.x * 4, close.size.y}};
        AddText("Close in " + WholeSeconds(ad.secondsToClosable), FontStyle::Regular, 12 * dp, wait,
                engine::TextAlignment::MiddleRight, kText);
    }
}

void UiDrawList::AddBannerAd(const AdOnScreen& ad, int widthPixels, int heightPixels) {
    const engine::Rect rect = BannerRect(ad, widthPixels, heightPixels);
    // This format alone gets four lines, the tier among them, and larger text; the others put
    // format and unit on a single line.
    const bool rectangle = ad.format == "Rectangle";
    const float dp = PixelsPerDp(heightPixels);
    AddShape(rect, rect, rectangle ? kRectangle : kBanner, UiShape::Rect, 0);
    const std::string text =
        rectangle ? "Test ad\n" + ad.format + "\n" + ad.adUnitId + "\n" + TierLine(ad)
                  : "Test ad - " + ad.format + " - " + ad.adUnitId;
    AddText(text, FontStyle::Bold, (rectangle ? 16 : 13) * dp, rect,
            engine::TextAlignment::MiddleCenter, kDarkText);
}

void UiDrawList::AddConsentForm(int widthPixels, int heightPixels) {
    const float dp = PixelsPerDp(heightPixels);
    // The close button's light grey serves as the card's colour, hence the dark text. A margin of
    // 0.25 leaves the card half the screen in each direction.
    const engine::Rect card = AddCover(kDim, kCloseButton, 0.25f, widthPixels, heightPixels);
    AddText("Consent form\nThe sandbox answers it in a moment.", FontStyle::Bold, 16 * dp, card,
            engine::TextAlignment::MiddleCenter, kDarkText);
}

}  // namespace render
