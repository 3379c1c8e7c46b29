/*
 * Turns SVG text into a tree of elements and reports to GoogleTest whatever is wrong with it.
 * ExpectSvgPicture calls ReadSvg, which lets one Reader check all the bytes first and then descend
 * from the root element, moving a single position forward through the text. The first fault ends
 * the reading and comes back as a message with an empty tree, so the tree means something only
 * when the fault is empty. Only what the pictures need of XML is read: comments, CDATA, a DOCTYPE
 * and attributes in single quotes all count as faults.
 */
#pragma once
// A strict reader of the simulator's SVG pictures for the tests: the whole text must be a
// well-formed XML document (one root, matched tags, quoted and unrepeated attributes, only the
// predefined and numeric entities, valid UTF-8 without control characters), read into a tree.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simulate::testing {

// Children are held by value, so the pointers that All and Child give are good only while the tree
// lives and its lists of children are left alone.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;  // values with their entities read
    std::string text;                               // its own character data, entities read
    std::vector<Element> children;

    // Every element of this name at any depth below, this one included.
    void Collect(std::string_view wanted, std::vector<const Element*>& into) const {
        // Taking the element before its children gives the document's order.
        if (name == wanted) into.push_back(this);
        for (const auto& child : children) child.Collect(wanted, into);
    }
    std::vector<const Element*> All(std::string_view wanted) const {
        std::vector<const Element*> found;
        Collect(wanted, found);
        return found;
    }
    // The first direct child of this name, or null when there is none; unlike All, it does not
    // look deeper.
    const Element* Child(std::string_view wanted) const {
        for (const auto& child : children) {
            if (child.name == wanted) return &child;
        }
        return nullptr;
    }
};

struct Document {
    std::string fault;  // empty when well-formed
    Element root;
};

namespace detail {

// Good for one Read, since at_ is not set back. It keeps a view only, so the text must outlive it.
// The reading methods return false on a fault, with the reason in fault_, and otherwise leave at_
// just after what they read.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Document Read() {
        Document document;
        // Done before any parsing, so that the rest can go byte by byte: in valid UTF-8 the bytes
        // of a longer character are all 0x80 or above and cannot be mistaken for '<', '&' or a
        // quote.
        if (!CharactersAllowed()) {
            // This fault already names its byte. Fail would add at_, which is still 0.
            document.fault = fault_;
            return document;
        }
        // The declaration counts only at the very first byte, and its content is skipped, not
        // read.
        if (text_.substr(0, 5) == "<?xml") {
            const auto end = text_.find("?>");
            if (end == std::string_view::npos) return Fail("unclosed XML declaration");
            at_ = end + 2;
        }
        SkipSpace();
        if (!ReadElement(document.root)) return Fail(fault_);
        SkipSpace();
        if (at_ != text_.size()) return Fail("text after the root element");
        return document;
    }

  private:
    // Starts from a new Document, so a half-read tree never leaves together with a fault. The byte
    // is where the reading stopped, which may lie after the cause: for a wrong end tag it is just
    // past the name.
    Document Fail(std::string why) {
        Document document;
        document.fault = why + " at byte " + std::to_string(at_);
        return document;
    }

    bool CharactersAllowed() {
        for (std::size_t i = 0; i < text_.size();) {
            const auto c = static_cast<unsigned char>(text_[i]);
            if (c < 0x20 && c != '\n' && c != '\t' && c != '\r') {
                fault_ = "control character at byte " + std::to_string(i);
                return false;
            }
            // The leading bits of the first byte give the character's length: 0xC3 is 1100 0011 in
            // binary, so 2 bytes. A continuation byte such as 0x80 in first place fits no pattern
            // and gives 0.
            std::size_t length = c < 0x80             ? 1
                                 : (c & 0xE0) == 0xC0 ? 2
                                 : (c & 0xF0) == 0xE0 ? 3
                                 : (c & 0xF8) == 0xF0 ? 4
                                                      : 0;
            // Also catches a character cut off by the end of the text, before its missing bytes
            // are looked at.
            if (length == 0 || i + length > text_.size()) {
                fault_ = "bad UTF-8 at byte " + std::to_string(i);
                return false;
            }
            // Each further byte must have the form 10xxxxxx.
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80) {
                    fault_ = "bad UTF-8 at byte " + std::to_string(i);
                    return false;
                }
            }
            // These are U+FFFE and U+FFFF, well encoded but not allowed in XML.
            if (text_.substr(i, 3) == "\xEF\xBF\xBE" || text_.substr(i, 3) == "\xEF\xBF\xBF") {
                fault_ = "non-character at byte " + std::to_string(i);
                return false;
            }
            i += length;
        }
        return true;
    }

    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    // Returns false so that a caller can record the reason and give up in one statement.
    bool Error(std::string why) {
        fault_ = std::move(why);
        return false;
    }

    // Empty when no name starts here, which the callers have to check.
    std::string Name() {
        const std::size_t from = at_;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                text_[at_] == ':' || text_[at_] == '_')) {
            ++at_;
        }
        return std::string(text_.substr(from, at_ - from));
    }

    // Character data up to `stop`, with its entity references read.
    bool Characters(char stop, std::string& into) {
        // Stops at `stop` without consuming it, or at the end of the text. Both return true, so
        // callers must compare at_ with the size.
        while (at_ < text_.size() && text_[at_] != stop) {
            const char c = text_[at_];
            // Reached only in attribute values, since in an element's text '<' is itself the stop.
            if (c == '<') return Error("'<' in character data");
            // Stricter than XML, which allows it. A forgotten closing quote, as in <rect x="5>, is
            // thus noticed at the tag's end.
            if (c == '>' && stop == '"') return Error("'>' in an attribute value");
            if (c != '&') {
                into += c;
                ++at_;
                continue;
            }
            // For a bare '&' this finds some later ';', and the stretch between is then refused as
            // an unknown entity.
            const auto end = text_.find(';', at_);
            if (end == std::string_view::npos) return Error("unterminated entity");
            const auto entity = text_.substr(at_ + 1, end - at_ - 1);
            static const std::map<std::string_view, char> kNamed = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            const auto named = kNamed.find(entity);
            if (named != kNamed.end()) {
                // The character goes straight to the result and is not looked at again, so
                // &amp;lt; reads as the text &lt; and not as '<'.
                into += named->second;
            } else if (entity.size() > 1 && entity[0] == '#') {
                into += '?';  // a numeric reference; the pictures write none
            } else {
                return Error("unknown entity &" + std::string(entity) + ";");
            }
            at_ = end + 1;
        }
        return true;
    }

    // Reads one element with all below it, calling itself once per level of nesting.
    bool ReadElement(Element& element) {
        if (at_ >= text_.size() || text_[at_] != '<') return Error("expected an element");
        ++at_;
        element.name = Name();
        if (element.name.empty()) return Error("element without a name");
        while (true) {
            // Remembered to tell below whether any space came before the next attribute:
            // x="1"y="2" is refused.
            const std::size_t before = at_;
            SkipSpace();
            if (at_ >= text_.size()) return Error("unclosed tag <" + element.name);
            if (text_.substr(at_, 2) == "/>") {
                at_ += 2;
                return true;
            }
            if (text_[at_] == '>') {
                ++at_;
                break;
            }
            if (before == at_) return Error("attributes run together in <" + element.name);
            const std::string attribute = Name();
            // The name, the equals sign and the quote must touch, so x = "1" is a fault.
            if (attribute.empty() || text_.substr(at_, 2) != "=\"") {
                return Error("bad attribute in <" + element.name);
            }
            at_ += 2;
            std::string value;
            if (!Characters('"', value)) return false;
            // Characters also returns true at the end of the text, so the closing quote has to be
            // made sure of before it is skipped.
            if (at_ >= text_.size()) return Error("unclosed attribute value");
            ++at_;
            // emplace leaves an existing entry as it is and says so, which is how a repeated
            // attribute shows.
            if (!element.attributes.emplace(attribute, value).second) {
                return Error("attribute " + attribute + " twice in <" + element.name);
            }
        }
        while (true) {
            // The pieces of text around the children are joined: a<b/>c gives "ac".
            if (!Characters('<', element.text)) return false;
            if (at_ >= text_.size()) return Error("unclosed element <" + element.name);
            if (text_.substr(at_, 2) == "</") {
                at_ += 2;
                if (Name() != element.name) return Error("mismatched end of <" + element.name);
                SkipSpace();
                if (at_ >= text_.size() || text_[at_] != '>') return Error("bad end tag");
                ++at_;
                return true;
            }
            // The child is added first and filled in place. Its own children go into its own list,
            // so the reference to it stays valid during the call.
            element.children.emplace_back();
            if (!ReadElement(element.children.back())) return false;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string fault_;
};

}  // namespace detail

// The Document owns its strings, so it may outlive `text`.
inline Document ReadSvg(std::string_view text) {
    return detail::Reader(text).Read();
}

// Whether `text` is one whole finite number, as every coordinate must be.
inline bool IsFiniteNumber(const std::string& text) {
    // Needed because strtod reads nothing from an empty text and ends where it began, which would
    // pass the check below.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The first half refuses leftovers such as the unit in "12px". The second refuses infinity and
    // NaN, which strtod accepts: either one minus itself is NaN, which does not equal 0.
    return end == text.c_str() + text.size() && value - value == 0;
}

// The picture read, expected well formed, standalone SVG 1.1, with every coordinate and size
// one finite number.
inline Document ExpectSvgPicture(const std::string& svg) {
    Document document = ReadSvg(svg);
    EXPECT_EQ(document.fault, "") << svg.substr(0, 2000);
    EXPECT_EQ(document.root.name, "svg");
    // operator[] turns a missing attribute into an empty string, so its absence fails the
    // comparison; it also leaves that empty entry in the returned tree.
    EXPECT_EQ(document.root.attributes["xmlns"], "http://www.w3.org/2000/svg");
    EXPECT_EQ(document.root.attributes["version"], "1.1");
    for (const char* name : {"rect", "line", "text"}) {
        for (const Element* element : document.root.All(name)) {
            for (const char* attribute : {"x", "y", "x1", "x2", "y1", "y2", "width", "height"}) {
                const auto found = element->attributes.find(attribute);
                // The names cover all three elements together, and each has only some: a line has
                // x1 but no width. A missing one is therefore no fault.
                if (found == element->attributes.end()) continue;
                EXPECT_TRUE(IsFiniteNumber(found->second))
                    << name << " " << attribute << "=" << found->second;
            }
        }
    }
    return document;
}

}  // namespace simulate::testing
