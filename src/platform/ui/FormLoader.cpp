/*
 * Reads and writes the text description of a window: nested "object Name: TClass … end" blocks of
 * "Property = value" lines. To read, TLexer splits the text into tokens and TReader parses them.
 * TReader creates each child component, sets each property through its class information, and
 * throws EFormError with the file and line on any fault. Tab places and component references are
 * collected while reading and applied only after the final 'end'. Loaded then runs on every
 * component read. To write, the reader's syntax is produced from each component's stored
 * properties and children. Picture and description bytes come from disk or from the program's
 * compiled-in resources.
 */
#include "platform/ui/FormLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/core/Excerpt.h"
#include "platform/core/Files.h"
#include "platform/ui/Imaging.h"

namespace {

// End is also the default kind, and it is what Next returns once the text is used up.
enum class TTok { End, Ident, Number, String, Symbol, Binary };

// Line is the line on which the token starts. Errors about the token are reported at that line.
struct TToken {
    TTok Kind = TTok::End;
    std::string Text;  // identifier, number text, decoded string, symbol, hex digits
    int Line = 0;
};

// Encodes one code point as one to four UTF-8 bytes. For example, 0xE9 gives 0xC0|3 = 0xC3, then
// 0x80|0x29 = 0xA9. ReadString only passes codes up to 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Keeps references to the text and the file name, not copies, so both strings must outlive the
// lexer. In ReadDescription both are arguments that live for as long as the reader runs.
class TLexer {
  public:
    TLexer(const std::string& text, const std::string& file) : s_(text), file_(file) {}

    // Marked noreturn so callers may end a non-void path with it and return nothing.
    [[noreturn]] void Fail(int line, const std::string& msg) const {
        throw EFormError(file_, line, msg);
    }

    // Returns one token per call and advances past it. At the end of the text it returns an End
    // token, and it does so again on every further call.
    TToken Next() {
        SkipBlanks();
        TToken t;
        t.Line = line_;
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        // Dots belong to identifiers, so "Font.Name" arrives as one token. SetProperty splits it
        // later.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.Kind = TTok::Ident;
            while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                        s_[pos_] == '_' || s_[pos_] == '.'))
                t.Text += s_[pos_++];
            return t;
        }
        // A number starts with a digit or '$', or with a sign directly followed by one of those.
        // So "-12" is one token, while "- 12" fails at the '-'. The body accepts hex digits and
        // dots, so the text is only loosely shaped here. Its conversion (TextToOrd or stod)
        // decides whether it is valid.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
            ((c == '-' || c == '+') && pos_ + 1 < s_.size() &&
             (std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])) || s_[pos_ + 1] == '$'))) {
            t.Kind = TTok::Number;
            t.Text += s_[pos_++];
            while (pos_ < s_.size() && (std::isxdigit(static_cast<unsigned char>(s_[pos_])) ||
                                        s_[pos_] == '.' || s_[pos_] == '-' || s_[pos_] == '+')) {
                // A sign belongs to the number only right after an exponent mark.
                char p = s_[pos_];
                // For example, "1.5e-3" stays one token. In "3-4" the '-' stops the number, and
                // the next call reads "-4" as its own number.
                if ((p == '-' || p == '+') && !(t.Text.back() == 'e' || t.Text.back() == 'E'))
                    break;
                t.Text += s_[pos_++];
            }
            return t;
        }
        // A string may open with a quoted piece or with a #code piece, for example #13#10.
        if (c == '\'' || c == '#') {
            t.Kind = TTok::String;
            t.Text = ReadString();
            return t;
        }
        // Binary data keeps only the hex digits between the braces and counts the newlines it
        // passes. Any other non-blank character fails. HexBytes pairs the digits up later.
        if (c == '{') {
            ++pos_;
            t.Kind = TTok::Binary;
            while (pos_ < s_.size() && s_[pos_] != '}') {
                char h = s_[pos_++];
                if (h == '\n') {
                    ++line_;
                } else if (std::isxdigit(static_cast<unsigned char>(h))) {
                    t.Text += h;
                } else if (!std::isspace(static_cast<unsigned char>(h))) {
                    Fail(line_, std::string("unexpected character '") + h + "' in binary data");
                }
            }
            // An unclosed brace is reported at the line where the data began, not where the text
            // ended.
            if (pos_ >= s_.size()) Fail(t.Line, "binary data not closed with '}'");
            ++pos_;
            return t;
        }
        // A '+' reaches this point only when no digit or '$' follows it, so here it joins strings.
        // A lone '-' is not a symbol and fails below.
        if (std::string("=:[](),<>+").find(c) != std::string::npos) {
            t.Kind = TTok::Symbol;
            t.Text = c;
            ++pos_;
            return t;
        }
        Fail(line_, std::string("unexpected character '") + c + "'");
    }

  private:
    // Skips blanks and // comments. A comment stops before its newline, so the newline is still
    // counted on the next pass.
    void SkipBlanks() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // 'quoted' pieces ('' is one quote) and #code pieces, joined without blanks.
    std::string ReadString() {
        // The pieces are joined until a character that starts neither kind. For example,
        // 'it''s'#13#10'x' gives "it's", then CR LF, then "x". A blank ends the string, so "'a'
        // #9" is a string followed by a separate one.
        std::string r;
        while (pos_ < s_.size()) {
            if (s_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted piece may not run past the end of its line.
                    if (pos_ >= s_.size() || s_[pos_] == '\n') Fail(line_, "string not closed");
                    if (s_[pos_] == '\'') {
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            r += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    r += s_[pos_++];
                }
            } else if (s_[pos_] == '#') {
                ++pos_;
                uint32_t code = 0;
                int digits = 0;
                // At most seven digits are taken. Any later digit is left for the next token.
                while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) &&
                       digits < 7) {
                    code = code * 10 + (s_[pos_++] - '0');
                    ++digits;
                }
                // A bare '#', or a code above the Unicode range, for example #1114112, fails.
                if (!digits || code > 0x10FFFF) Fail(line_, "bad character code after '#'");
                AppendUtf8(r, code);
            } else {
                break;
            }
        }
        return r;
    }

    const std::string& s_;
    const std::string& file_;
    size_t pos_ = 0;
    int line_ = 1;
};

// A parsed value.
struct TValue {
    // Text serves identifiers, numbers and strings. Elements holds set names or list strings,
    // Bytes holds binary data, and ItemProps holds the items of a collection. Each item property
    // holds its value through a shared_ptr, because a TValue cannot contain a TValue directly.
    enum Kind { Ident, Number, String, Set, List, Binary, Items } K = Ident;
    std::string Text;
    std::vector<std::string> Elements;  // set names or list strings
    std::vector<uint8_t> Bytes;
    struct TItemProp {
        std::string Name;
        int Line = 0;
        std::shared_ptr<TValue> Value;
    };
    std::vector<std::vector<TItemProp>> ItemProps;  // collection items, each a property list
    int Line = 0;
};

// Parses a whole description against one root component. tok_ always holds the current token that
// has not yet been consumed. The reader is used for one ReadRoot call.
class TReader {
  public:
    TReader(const std::string& text, const std::string& file, const THandlerTable* handlers)
        : lex_(text, file), file_(file), handlers_(handlers) {
        // Reads the first token so that tok_ is valid before ReadRoot looks at it.
        Advance();
    }

    void ReadRoot(TComponent& root) {
        ExpectIdent("object");
        TToken name = ExpectKind(TTok::Ident, "a component name");
        std::string className;
        // "object Name: TClass" gives both parts. A lone word is taken as a class when FindClass
        // knows it, otherwise as the root's name with no class to check.
        if (IsSymbol(":")) {
            Advance();
            className = ExpectKind(TTok::Ident, "a class name").Text;
        } else if (FindClass(name.Text)) {
            // A window without a name, written by its class alone; it keeps the name it has.
            className = name.Text;
            name.Text.clear();
        }
        // The root names its own class; when that class is registered, root must be one.
        if (!className.empty()) {
            // A class name that is not registered is accepted without a check.
            if (const TClassInfo* info = FindClass(className)) {
                if (!info->IsInstance(&root))
                    lex_.Fail(name.Line, "the window is not a " + className);
            }
        }
        // Try turns a failure from SetName into an EFormError at the name's line.
        if (!name.Text.empty()) Try(name.Line, [&] { root.SetName(name.Text); });
        // The root comes first in loaded_. ReadChild relies on this when it uses loaded_.front()
        // as the owner of every child.
        root.BeginLoading();
        loaded_.push_back(&root);
        ReadBody(root);
        if (tok_.Kind != TTok::End) lex_.Fail(tok_.Line, "text after the final 'end'");
        // Tab places are set once every control is read, lowest first: each control then ends at
        // the place its value names whatever order the text lists the controls in (set as each
        // came, a place beyond the siblings read so far was cut short). Equal values keep text
        // order.
        std::stable_sort(places_.begin(), places_.end(),
                         [](const TPlace& a, const TPlace& b) { return a.Value < b.Value; });
        // For example, places 2, 0 and 1 are set in the order 0, 1, 2, each on the control listed
        // with that value.
        for (const TPlace& p : places_) Try(p.Line, [&] { p.Prop->SetOrd(p.Instance, p.Value); });
        // References may name components declared further down; they resolve at the end.
        for (const auto& f : fixups_) {
            // A target equal to the root's own name resolves to the root, even when FindComponent
            // found something else.
            TComponent* target = root.FindComponent(f.Target);
            if (SameText(f.Target, root.Name())) target = &root;
            if (!target) lex_.Fail(f.Line, "unknown component " + Excerpt(f.Target));
            // The target must be of the class the property declares, for example a menu for a menu
            // property.
            if (!f.Prop->ObjClass->IsInstance(target))
                lex_.Fail(f.Line, Excerpt(f.Target) + " is not a " + f.Prop->ObjClass->Name);
            Try(f.Line, [&] { f.Prop->SetRef(f.Instance, target); });
        }
        // Loaded runs in reading order: the root first, then each child in the order its 'object'
        // line appears.
        for (TComponent* c : loaded_) c->Loaded();
    }

  private:
    void Advance() { tok_ = lex_.Next(); }
    bool IsSymbol(const char* s) const { return tok_.Kind == TTok::Symbol && tok_.Text == s; }
    // The word is compared with SameText.
    bool IsIdent(const char* s) const { return tok_.Kind == TTok::Ident && SameText(tok_.Text, s); }

    // Consumes the current token, returns it, and moves on to the next one.
    TToken ExpectKind(TTok kind, const char* what) {
        if (tok_.Kind != kind) lex_.Fail(tok_.Line, std::string("expected ") + what + Found());
        TToken t = tok_;
        Advance();
        return t;
    }
    void ExpectIdent(const char* word) {
        if (!IsIdent(word)) lex_.Fail(tok_.Line, std::string("expected '") + word + "'" + Found());
        Advance();
    }
    void ExpectSymbol(const char* s) {
        if (!IsSymbol(s)) lex_.Fail(tok_.Line, std::string("expected '") + s + "'" + Found());
        Advance();
    }
    // Shows the offending token in messages through Excerpt, or says that the text ended.
    std::string Found() const {
        if (tok_.Kind == TTok::End) return " but the text ended";
        return " but found '" + Excerpt(tok_.Text) + "'";
    }

    // Leaves an EFormError as it is, keeping its own line. Any other std::exception is rethrown as
    // an EFormError at the given line. Exceptions not derived from std::exception pass through
    // unchanged.
    template <class F>
    void Try(int line, F f) {
        try {
            f();
        } catch (const EFormError&) {
            throw;
        } catch (const std::exception& e) {
            lex_.Fail(line, e.what());
        }
    }

    // Properties and nested objects up to the closing 'end'.
    void ReadBody(TComponent& comp) {
        // Reaching the end of the text before 'end' fails at that point.
        for (;;) {
            if (tok_.Kind == TTok::End) lex_.Fail(tok_.Line, "missing 'end'");
            if (IsIdent("end")) {
                Advance();
                return;
            }
            if (IsIdent("object")) {
                ReadChild(comp);
                continue;
            }
            TToken name = ExpectKind(TTok::Ident, "a property name, 'object' or 'end'");
            ExpectSymbol("=");
            TValue v = ReadValue();
            SetProperty(comp.ClassInfo(), &comp, name.Text, v, name.Line);
        }
    }

    // Creates one nested component, with the root as owner and the enclosing component as parent,
    // and reads its body.
    void ReadChild(TComponent& parent) {
        int line = tok_.Line;
        // Deeper nesting than any window has would only exhaust the stack.
        if (++depth_ > kMaxDepth) lex_.Fail(line, "objects nested too deeply");
        // The guard lowers depth_ again on return and on throw, so siblings do not add up. With
        // kMaxDepth 64, the 65th nested level fails.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        Advance();
        // "object Name: TClass", or "object TClass" for a component without a name, as the
        // writer puts one that a window made in code and never named.
        TToken name = ExpectKind(TTok::Ident, "a component name or a class name");
        // For "object TButton" the word serves as the class, and the name becomes empty.
        TToken cls = name;
        if (IsSymbol(":")) {
            Advance();
            cls = ExpectKind(TTok::Ident, "a class name");
        } else {
            name.Text.clear();
        }
        const TClassInfo* info = FindClass(cls.Text);
        if (!info) lex_.Fail(cls.Line, "unknown class " + Excerpt(cls.Text));
        if (!info->Create) lex_.Fail(cls.Line, "class " + cls.Text + " cannot be created");
        // Every child is owned by the root, however deep it sits. Nesting only decides the parent.
        TComponent* root = loaded_.front();
        if (root->FindComponent(name.Text))
            lex_.Fail(name.Line, "duplicate component name " + Excerpt(name.Text));
        TComponent* c = nullptr;
        // If SetName throws, the new component is deleted before the error propagates.
        Try(line, [&] {
            c = info->Create(root);
            try {
                c->SetName(name.Text);
            } catch (...) {
                delete c;
                throw;
            }
        });
        // Like the root, the child is marked as loading and recorded for Loaded. Its parent is set
        // before any of its own properties or children are read.
        c->BeginLoading();
        loaded_.push_back(c);
        Try(line, [&] { c->SetParentComponent(&parent); });
        ReadBody(*c);
    }

    // Consumes one value of any kind. Symbol tokens fall through to the bracketed forms below.
    TValue ReadValue() {
        TValue v;
        v.Line = tok_.Line;
        switch (tok_.Kind) {
            case TTok::Ident:
                v.K = TValue::Ident;
                v.Text = tok_.Text;
                Advance();
                return v;
            case TTok::Number:
                v.K = TValue::Number;
                v.Text = tok_.Text;
                Advance();
                return v;
            case TTok::String:
                v.K = TValue::String;
                v.Text = ReadStringExpr();
                return v;
            case TTok::Binary:
                v.K = TValue::Binary;
                v.Bytes = HexBytes(tok_.Text, tok_.Line);
                Advance();
                return v;
            case TTok::Symbol:
                break;
            case TTok::End:
                // A property with '=' but nothing after it fails here.
                lex_.Fail(tok_.Line, "expected a value but the text ended");
        }
        // A set is identifiers separated by commas, for example [akLeft,akTop]. "[]" gives an
        // empty set.
        if (IsSymbol("[")) {
            v.K = TValue::Set;
            Advance();
            while (!IsSymbol("]")) {
                v.Elements.push_back(ExpectKind(TTok::Ident, "a set element").Text);
                if (IsSymbol(",")) {
                    Advance();
                } else if (!IsSymbol("]")) {
                    lex_.Fail(tok_.Line, "expected ',' or ']'" + Found());
                }
            }
            Advance();
            return v;
        }
        // A list is strings with no separators between them, each of which may itself be
        // '+'-joined, up to ')'.
        if (IsSymbol("(")) {
            v.K = TValue::List;
            Advance();
            while (!IsSymbol(")")) {
                if (tok_.Kind != TTok::String) lex_.Fail(tok_.Line, "expected a string" + Found());
                v.Elements.push_back(ReadStringExpr());
            }
            Advance();
            return v;
        }
        // Items are "item … end" blocks inside angle brackets. Their properties are kept as
        // unparsed values and applied later by ReadItems or ReadItemList, once the collection
        // object is at hand.
        if (IsSymbol("<")) {
            v.K = TValue::Items;
            Advance();
            while (!IsSymbol(">")) {
                ExpectIdent("item");
                v.ItemProps.emplace_back();
                while (!IsIdent("end")) {
                    TToken n = ExpectKind(TTok::Ident, "a property name or 'end'");
                    ExpectSymbol("=");
                    auto value = std::make_shared<TValue>(ReadValue());
                    v.ItemProps.back().push_back({n.Text, n.Line, value});
                }
                Advance();
            }
            Advance();
            return v;
        }
        // Any other symbol, for example ']' or '=', cannot start a value.
        lex_.Fail(tok_.Line, "expected a value" + Found());
    }

    // Strings joined with '+', possibly across lines.
    std::string ReadStringExpr() {
        // Joins pieces across '+', so 'ab' + 'cd' gives "abcd", even when the pieces are on
        // different lines.
        std::string r = tok_.Text;
        Advance();
        while (IsSymbol("+")) {
            Advance();
            if (tok_.Kind != TTok::String) lex_.Fail(tok_.Line, "expected a string after '+'");
            r += tok_.Text;
            Advance();
        }
        return r;
    }

    std::vector<uint8_t> HexBytes(const std::string& hex, int line) {
        // For example, "0AF" has three digits and fails. "0AFF" gives the bytes 0x0A and 0xFF.
        if (hex.size() % 2) lex_.Fail(line, "binary data has an odd number of digits");
        std::vector<uint8_t> out;
        out.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2)
            out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    }

    // Name may be dotted: each part before the last names a sub-object.
    void SetProperty(const TClassInfo& cls, TObject* obj, const std::string& name, const TValue& v,
                     int line) {
        const TClassInfo* info = &cls;
        // Property accessors work on the pointer that InstanceOf returns, not on the object
        // pointer itself.
        void* inst = InstanceOf(cls, obj);
        std::string rest = name;
        for (;;) {
            size_t dot = rest.find('.');
            std::string head = rest.substr(0, dot);
            const TPropInfo* p = info->Find(head);
            if (!p)
                lex_.Fail(line, "unknown property " + Excerpt(head) + " of class " + info->Name);
            if (dot == std::string::npos) return Apply(*p, inst, v, line, "");
            std::string tail = rest.substr(dot + 1);
            if (p->Kind == TPropKind::Class) {
                void* sub = p->GetObj(inst);
                if (!sub) lex_.Fail(line, "property " + head + " holds no object");
                inst = sub;
                info = p->ObjClass;
                rest = tail;
                continue;
            }
            // Item lists and pictures take one dotted form each.
            return Apply(*p, inst, v, line, tail);
        }
    }

    // Checks that the value's kind suits the property and then stores it. The work runs inside
    // Try, so conversion failures, such as TextToOrd or stod throwing, become EFormErrors at the
    // property's line.
    void Apply(const TPropInfo& p, void* inst, const TValue& v, int line, const std::string& sub) {
        auto wrongValue = [&](const char* what) {
            lex_.Fail(line, "property " + p.Name + " takes " + what);
        };
        if (!sub.empty()) {
            // Only two suffixes exist: "Strings" on a string list and "Data" on a picture.
            // Anything else fails before any value is set.
            bool ok = (p.Kind == TPropKind::Strings && SameText(sub, "Strings")) ||
                      (p.Kind == TPropKind::Picture && SameText(sub, "Data"));
            if (!ok) lex_.Fail(line, "unknown property " + Excerpt(sub) + " of " + p.Name);
        }
        Try(line, [&] {
            switch (p.Kind) {
                case TPropKind::Integer:
                case TPropKind::Boolean:
                case TPropKind::Enumeration:
                case TPropKind::Color:
                    // An Integer takes only a number. The other ordinal kinds also accept an
                    // identifier, for example True or clRed.
                    if (p.Kind == TPropKind::Integer && v.K != TValue::Number)
                        wrongValue("a number");
                    if (v.K != TValue::Ident && v.K != TValue::Number) wrongValue("a single value");
                    // A property without a setter is read-only and fails.
                    if (!p.SetOrd) wrongValue("no value (read-only)");
                    if (p.Kind == TPropKind::Integer && SameText(p.Name, "TabOrder")) {
                        // The tab order is only recorded here. ReadRoot sets it once every control
                        // exists.
                        places_.push_back({&p, inst, TextToOrd(p, v.Text), line});
                        break;
                    }
                    p.SetOrd(inst, TextToOrd(p, v.Text));
                    break;
                case TPropKind::Set: {
                    if (v.K != TValue::Set) wrongValue("a set in brackets");
                    // The set text is rebuilt for TextToOrd. For example, elements a and b give
                    // "[a,b]", and none gives "[]".
                    std::string text = "[";
                    for (size_t i = 0; i < v.Elements.size(); ++i)
                        text += (i ? "," : "") + v.Elements[i];
                    p.SetOrd(inst, TextToOrd(p, text + "]"));
                    break;
                }
                case TPropKind::Float: {
                    if (v.K != TValue::Number) wrongValue("a number");
                    size_t used = 0;
                    double d = std::stod(v.Text, &used);
                    // The whole text must be consumed. For example, "1.5e" lexes as one number,
                    // but stod uses only "1.5", so the value fails.
                    if (used != v.Text.size()) wrongValue("a number");
                    p.SetFloat(inst, d);
                    break;
                }
                case TPropKind::String:
                    if (v.K != TValue::String) wrongValue("a quoted string");
                    p.SetStr(inst, v.Text);
                    break;
                case TPropKind::Strings: {
                    if (v.K != TValue::List) wrongValue("a list of strings in parentheses");
                    auto* list = static_cast<TStrings*>(p.GetObj(inst));
                    // The list is cleared and refilled, so the description replaces any strings
                    // the component already had.
                    list->BeginUpdate();
                    list->Clear();
                    for (const auto& s : v.Elements) list->Add(s);
                    list->EndUpdate();
                    break;
                }
                case TPropKind::Picture:
                    if (v.K == TValue::Binary) {
                        p.SetData(inst, v.Bytes);
                    } else if (v.K == TValue::String) {
                        bool compiledIn = false;
                        // For a disk file, bytes refers to fileBytes_, which the next file read
                        // overwrites. SetData is called before that happens.
                        const std::vector<uint8_t>& bytes = PictureBytes(v.Text, line, compiledIn);
                        std::optional<TDeferredPictureDecoding> deferred;
                        // The TDeferredPictureDecoding object exists only while SetData runs on a
                        // compiled-in picture.
                        if (compiledIn) deferred.emplace();
                        p.SetData(inst, bytes);
                    } else {
                        wrongValue("binary data in braces or a picture path");
                    }
                    break;
                case TPropKind::Collection:
                    if (v.K != TValue::Items) wrongValue("items in angle brackets");
                    ReadItems(p, inst, v);
                    break;
                case TPropKind::ItemList:
                    if (v.K != TValue::Items) wrongValue("items in angle brackets");
                    ReadItemList(p, inst, v);
                    break;
                case TPropKind::Class:
                    wrongValue("its values through dotted names");
                    break;
                case TPropKind::Reference:
                    if (v.K != TValue::Ident) wrongValue("a component name");
                    // The reference is only recorded here, because its target may be declared
                    // further down. ReadRoot resolves it.
                    fixups_.push_back({&p, inst, v.Text, line});
                    break;
                case TPropKind::Event: {
                    if (v.K != TValue::Ident) wrongValue("a handler name");
                    // With no handler table, every event assignment fails as an unknown handler.
                    const std::any* h = handlers_ ? handlers_->Find(v.Text) : nullptr;
                    if (!h) lex_.Fail(line, "unknown handler " + Excerpt(v.Text));
                    // SetEvent reports false when the handler's type does not match the event.
                    if (!p.SetEvent(inst, *h))
                        lex_.Fail(line,
                                  "handler " + Excerpt(v.Text) + " does not fit event " + p.Name);
                    break;
                }
            }
        });
    }

    // The collection is emptied. Then one item is added per "item" block, and each of its
    // properties is set against that item's own class.
    void ReadItems(const TPropInfo& p, void* inst, const TValue& v) {
        auto* coll = static_cast<TCollection*>(p.GetObj(inst));
        coll->BeginUpdate();
        coll->Clear();
        for (size_t i = 0; i < v.ItemProps.size(); ++i) {
            TCollectionItem* item = coll->Add();
            for (const auto& prop : v.ItemProps[i])
                SetProperty(item->ClassInfo(), item, prop.Name, *prop.Value, prop.Line);
        }
        coll->EndUpdate();
    }

    // Each item is built apart from the list and handed over by AddItem. If one of its properties
    // fails, the unique_ptr frees it.
    void ReadItemList(const TPropInfo& p, void* inst, const TValue& v) {
        auto* list = static_cast<TItemListAccess*>(p.GetObj(inst));
        list->BeginItems();
        for (size_t i = 0; i < v.ItemProps.size(); ++i) {
            std::unique_ptr<TPersistent> item = list->NewItem();
            for (const auto& prop : v.ItemProps[i])
                SetProperty(item->ClassInfo(), item.get(), prop.Name, *prop.Value, prop.Line);
            list->AddItem(std::move(item));
        }
    }

    // compiledIn tells whether the picture is one of the program's own files. Those are read
    // once per description: the main window names the same few button faces hundreds of
    // times, and each read copied the whole file. A file on disk is read at each mention.
    const std::vector<uint8_t>& PictureBytes(const std::string& path, int line, bool& compiledIn) {
        // Relative to the description first, then to the resource root.
        QFileInfo fi(QString::fromStdString(file_));
        // For example, for the description ":/forms/main.dfm" and the path "img/ok.png", the
        // picture is looked up first at ":/forms/img/ok.png" and then at ":/img/ok.png".
        std::string local = fi.path().toStdString() + "/" + path;
        compiledIn = true;
        // A description on disk looks for the picture on disk, and only that result clears
        // compiledIn.
        if (local.rfind(":/", 0) != 0) {
            if (ReadResourceBytes(local, fileBytes_)) {
                compiledIn = false;
                return fileBytes_;
            }
        } else if (const std::vector<uint8_t>* bytes = CompiledInBytes(local)) {
            return *bytes;
        }
        if (const std::vector<uint8_t>* bytes = CompiledInBytes(":/" + path)) return *bytes;
        lex_.Fail(line, "picture " + Excerpt(path) + " not found");
    }
    // Caches by full resource path. A failed read is not cached, so a missing resource is looked
    // up again at each mention. Map entries do not move, so the returned pointer stays valid for
    // as long as the reader lives.
    const std::vector<uint8_t>* CompiledInBytes(const std::string& resource) {
        auto it = compiledInPictures_.find(resource);
        if (it == compiledInPictures_.end()) {
            std::vector<uint8_t> bytes;
            if (!ReadResourceBytes(resource, bytes)) return nullptr;
            it = compiledInPictures_.emplace(resource, std::move(bytes)).first;
        }
        return &it->second;
    }

    // A reference waiting for its target: the property, the instance it belongs to, the target's
    // name, and the line for error messages.
    struct TFixup {
        const TPropInfo* Prop;
        void* Instance;
        std::string Target;
        int Line;
    };
    std::vector<TFixup> fixups_;
    // A tab order waiting to be set, with its value kept for sorting.
    struct TPlace {
        const TPropInfo* Prop;
        void* Instance;
        int64_t Value;
        int Line;
    };
    std::vector<TPlace> places_;  // tab places, set once every control is read
    std::map<std::string, std::vector<uint8_t>> compiledInPictures_;
    std::vector<uint8_t> fileBytes_;  // the picture file read last
    // Limits how deep objects may nest inside the root.
    static constexpr int kMaxDepth = 64;
    int depth_ = 0;
    TLexer lex_;
    std::string file_;
    const THandlerTable* handlers_;
    TToken tok_;
    std::vector<TComponent*> loaded_;
};

// ---- writing ----------------------------------------------------------------------------

std::string QuoteString(const std::string& s) {
    std::string r;
    bool inQuote = false;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32) {
            if (inQuote) r += '\'';
            inQuote = false;
            r += "#" + std::to_string(u);
        } else {
            if (!inQuote) r += '\'';
            inQuote = true;
            if (c == '\'') r += '\'';
            r += c;
        }
    }
    if (inQuote) r += '\'';
    return r.empty() ? "''" : r;
}

// Writes 15 significant digits. It adds ".0" only when the text has no point, exponent or 'n' (as
// in nan and inf). So 3 gives "3.0", and 1e20 stays "1e+20", which the lexer reads back as one
// number.
std::string FloatText(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

// Declared ahead because WriteItems and WriteProps call each other.
void WriteProps(std::ostringstream& out, const TClassInfo& info, void* inst,
                const std::string& prefix, const std::string& indent);

// Items in angle brackets, each its stored properties; nothing for an empty list.
template <class Item>
void WriteItems(std::ostringstream& out, const std::string& name, const std::string& indent,
                int count, Item item) {
    // Writes "Name = <", then one "item … end" block per element, with its properties indented
    // four more, and closes with "end>". item(i) supplies each element.
    if (count == 0) return;
    out << indent << name << " = <";
    for (int i = 0; i < count; ++i) {
        TPersistent* it = item(i);
        out << "\n" << indent << "  item\n";
        WriteProps(out, it->ClassInfo(), InstanceOf(it->ClassInfo(), it), "", indent + "    ");
        out << indent << "  end";
    }
    out << ">\n";
}

// Writes each stored property in the reader's syntax. prefix carries the dotted path of the
// enclosing sub-objects.
void WriteProps(std::ostringstream& out, const TClassInfo& info, void* inst,
                const std::string& prefix, const std::string& indent) {
    for (const TPropInfo& p : info.Props) {
        if (!p.IsStored(inst)) continue;
        std::string name = prefix + p.Name;
        switch (p.Kind) {
            case TPropKind::Integer:
            case TPropKind::Boolean:
            case TPropKind::Enumeration:
            case TPropKind::Set:
            case TPropKind::Color: {
                // Read-only ordinals are not written, and neither is a value equal to the declared
                // default.
                if (!p.SetOrd) break;
                int64_t v = p.GetOrd(inst);
                if (p.HasDefault && v == p.Default) break;
                out << indent << name << " = " << OrdToText(p, v) << "\n";
                break;
            }
            case TPropKind::Float:
                out << indent << name << " = " << FloatText(p.GetFloat(inst)) << "\n";
                break;
            case TPropKind::String: {
                // An empty text is every string's default.
                std::string v = p.SetStr ? p.GetStr(inst) : std::string();
                if (!v.empty()) out << indent << name << " = " << QuoteString(v) << "\n";
                break;
            }
            case TPropKind::Class:
                if (void* sub = p.GetObj(inst))
                    WriteProps(out, *p.ObjClass, sub, name + ".", indent);
                break;
            case TPropKind::Strings: {
                auto* list = static_cast<TStrings*>(p.GetObj(inst));
                if (!list || list->Count() == 0) break;
                out << indent << name << ".Strings = (\n";
                for (int i = 0; i < list->Count(); ++i)
                    out << indent << "  " << QuoteString(list->Get(i)) << "\n";
                out << indent << ")\n";
                break;
            }
            case TPropKind::Picture: {
                if (!p.GetData) break;
                auto bytes = p.GetData(inst);
                if (bytes.empty()) break;
                out << indent << name << ".Data = {";
                static const char* hex = "0123456789ABCDEF";
                for (size_t i = 0; i < bytes.size(); ++i) {
                    // Writes 32 bytes, that is 64 hex digits, per line, each line indented under
                    // the property.
                    if (i % 32 == 0) out << "\n" << indent << "  ";
                    out << hex[bytes[i] >> 4] << hex[bytes[i] & 15];
                }
                out << "}\n";
                break;
            }
            case TPropKind::Collection: {
                auto* coll = static_cast<TCollection*>(p.GetObj(inst));
                if (coll)
                    WriteItems(out, name, indent, coll->Count(),
                               [coll](int i) -> TPersistent* { return coll->Items(i); });
                break;
            }
            case TPropKind::ItemList: {
                auto* list = static_cast<TItemListAccess*>(p.GetObj(inst));
                if (list)
                    WriteItems(out, name, indent, list->ItemCount(),
                               [list](int i) { return list->ItemAt(i); });
                break;
            }
            case TPropKind::Reference:
                if (TComponent* c = p.GetRef(inst)) {
                    // A reference to a component without a name is left out, since it could not be
                    // resolved on reading.
                    if (!c->Name().empty()) out << indent << name << " = " << c->Name() << "\n";
                }
                break;
            case TPropKind::Event:
                // Event handlers are never written.
                break;
        }
    }
}

void WriteObject(std::ostringstream& out, const TComponent& c, const TComponent& root,
                 const std::string& indent) {
    const TClassInfo& info = c.ClassInfo();
    // A component the window made in code without a name is written by its class alone and
    // read back without a name: a name made up here could clash with one the window looks its
    // controls up by.
    out << indent << "object ";
    // For example, "object OkButton: TButton" for a named component, or "object TButton" for one
    // without a name.
    if (!c.Name().empty()) out << c.Name() << ": ";
    out << info.Name << "\n";
    // InstanceOf takes a non-const pointer. The object is only read here.
    auto* self = const_cast<TComponent*>(&c);
    WriteProps(out, info, InstanceOf(info, self), "", indent + "  ");
    std::vector<TComponent*> children;
    // The children are those GetChildren reports relative to the root. Each is written nested
    // inside this object's block.
    c.GetChildren(children, &root);
    for (TComponent* child : children) WriteObject(out, *child, root, indent + "  ");
    out << indent << "end\n";
}

}  // namespace

// Writes the properties of one instance alone, without an object header or 'end'.
std::string WriteObjectPropertiesText(const TClassInfo& info, void* instance,
                                      const std::string& indent) {
    std::ostringstream out;
    WriteProps(out, info, instance, "", indent);
    return out.str();
}

// The full message reads "file(line): message". The parts are also kept separately.
EFormError::EFormError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + message),
      file_(file),
      line_(line),
      message_(message) {}

void ReadDescription(TComponent& root, const std::string& text, const std::string& fileName,
                     const THandlerTable* handlers) {
    // Registers the standard classes before parsing, so that FindClass can resolve them.
    RegisterStandardClasses();
    TReader reader(text, fileName, handlers);
    reader.ReadRoot(root);
}

// Outside any namespace, as the toolkit's registration macro requires.
static void RegisterResourceData() {
#ifdef RV350_HAS_RESOURCES
    // Registers the compiled-in resources only in builds that define RV350_HAS_RESOURCES.
    Q_INIT_RESOURCE(rv350_resources);
#endif
}

void InitProgramResources() {
    // Runs the registration once per process. Later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterResourceData();
}

// Reads a file or a compiled-in resource, told apart by the ":/" prefix. On failure bytes is left
// unchanged, and fault, when given, tells why.
bool ReadResourceBytes(const std::string& path, std::vector<uint8_t>& bytes, TFileFault* fault) {
    if (fault) *fault = TFileFault::None;
    // Files go through the one reader that refuses what is not a regular file: a description
    // may name any path for a picture, a FIFO or a device among them.
    if (path.rfind(":/", 0) != 0) {
        // Disk files are read with kMaxReadFileBytes as the limit. ReadAllBytes fills in fault.
        auto file = ReadAllBytes(path, kMaxReadFileBytes, fault);
        if (!file) return false;
        bytes = std::move(*file);
        return true;
    }
    InitProgramResources();
    // A compiled-in file is read where it lies: a description names its pictures hundreds of
    // times, and reading each through a file object buffers every byte twice.
    const QResource resource(QString::fromStdString(path));
    // Only uncompressed resource data can be copied straight from memory. A compressed resource
    // goes through QFile below, which hands back the unpacked bytes.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.data()) {
        const auto* data = resource.data();
        bytes.assign(data, data + resource.size());
        return true;
    }
    // Unreadable is preset so that each early return reports it. It is cleared once the file
    // opens.
    if (fault) *fault = TFileFault::Unreadable;
    if (!resource.isValid()) return false;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (fault) *fault = TFileFault::None;
    QByteArray data = f.readAll();
    bytes.assign(data.begin(), data.end());
    return true;
}

void LoadDescription(TComponent& root, const std::string& path, const THandlerTable* handlers) {
    std::vector<uint8_t> bytes;
    TFileFault fault = TFileFault::None;
    if (!ReadResourceBytes(path, bytes, &fault))
        throw EFormError(path, 0,
                         fault == TFileFault::TooLong ? "the description " + FileTooLongText()
                                                      : std::string("cannot read the description"));
    ReadDescription(root, std::string(bytes.begin(), bytes.end()), path, handlers);
}

std::string WriteDescription(const TComponent& root) {
    std::ostringstream out;
    // The root is both the object written and the root passed to GetChildren.
    WriteObject(out, root, root, "");
    return out.str();
}
