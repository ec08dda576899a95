/*
 * Provides ASCII case-insensitive text helpers, an owner tree of components, a string-list
 * abstraction with a vector-backed list, and an item collection. Owners hold their components in
 * `components_` and index the named ones in `names_`; destroying an owner deletes its components
 * in reverse order. `FreeNotification` links pairs so each hears of the other's destruction.
 * TStrings builds every generic operation on virtual primitives such as `Get`, `Insert`, `Delete`
 * and `Count`, and nested `BeginUpdate`/`EndUpdate` calls defer one `Changed` until the outermost
 * end. TCollection and TCollectionItem keep `items_` and each item's `collection_` in step through
 * `InsertItem` and `RemoveItem`.
 */
#include "platform/ui/Classes.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/ui/TypInfo.h"

namespace {

// Maps only ASCII 'A'..'Z' and leaves every other byte as is, so results do not depend on the
// locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The first character must be a letter or underscore and the rest letters, digits or underscores,
// so "_a1" passes, "1a" fails and "" fails. Bytes are cast to unsigned char before the ctype calls
// because negative char values are undefined for them.
bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    auto start = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
    if (!start(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

// Compares byte by byte after ASCII lowering, as unsigned values, and a shorter string that is a
// prefix sorts first. For example, "abc" vs "ABD" gives -1 at 'c'<'d', and "ab" vs "ABC" gives -1
// by length.
int CompareText(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Hashing lowered bytes makes "Name" and "NAME" hash alike, matching the equality of SameText and
// CompareText.
size_t TextHash::operator()(const std::string& s) const {
    // FNV-1a over the lower-case letters.
    size_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
    return h;
}

// The size test is a shortcut only, since CompareText already returns nonzero for different
// lengths.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = Lower(c);
    return r;
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

// ---------------------------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

// Assign hands the copy to the source's AssignTo. This base version ends the chain by throwing
// EConvertError with both class names.
void TPersistent::AssignTo(TPersistent& dest) const {
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

const TClassInfo& TPersistent::StaticClassInfo() {
    // A function-local static builds the class info once, on first use, with thread-safe
    // initialisation.
    static const TClassInfo info = TClassBuilder<TPersistent>("TPersistent").Build();
    return info;
}
const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }
std::string TPersistent::ClassName() const { return ClassInfo().Name; }

// ---------------------------------------------------------------------------------------------

const TClassInfo& TComponent::StaticClassInfo() {
    // The TPersistent info is obtained through its own StaticClassInfo, so it is built before it
    // is inherited here.
    static const TClassInfo info = TClassBuilder<TComponent>("TComponent")
                                       .Inherit<TPersistent>(TPersistent::StaticClassInfo())
                                       .Str("Name", &TComponent::Name, &TComponent::SetName)
                                       .NotStored()
                                       .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                       .Build();
    return info;
}
const TClassInfo& TComponent::ClassInfo() const { return StaticClassInfo(); }

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

// csDestroying is set first so RemoveComponent skips opRemove notifications while owned components
// are torn down. The notify list is copied and cleared before the loop, so handlers that change
// links cannot disturb the iteration. Each peer drops its back-link before it is told, so it keeps
// no pointer to this object.
TComponent::~TComponent() {
    state_ |= csDestroying;
    // Tell everyone who asked, then drop the links both ways.
    auto notifies = notifies_;
    notifies_.clear();
    for (TComponent* c : notifies) {
        auto& theirs = c->notifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    // Detaching last lets the owner notify others, unless the owner is itself being destroyed.
    if (owner_) owner_->RemoveComponent(this);
}

// The child is detached before `delete`, so its destructor finds `owner_` null and does not call
// RemoveComponent a second time.
void TComponent::DestroyComponents() {
    state_ |= csDestroying;
    // Owned components go in reverse order of creation, so later ones may still use earlier.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        RemoveComponent(c);
        delete c;
    }
}

// Throws EListError for an index outside 0..ComponentCount()-1.
TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[index];
}

// Does nothing for null or for a component this object already owns. The duplicate-name check runs
// before any change, so a throw leaves both owners untouched. A component that has another owner
// is taken from it first, and opInsert goes out only after it is registered.
void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError("A component named " + component->name_ + " already exists");
    if (component->owner_) component->owner_->RemoveComponent(component);
    component->owner_ = this;
    components_.push_back(component);
    // Only non-empty names are indexed, so unnamed components never collide.
    if (!component->name_.empty()) names_[component->name_] = component;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // opRemove is sent while the component is still listed, so a handler can still see it.
    if (!component || component->owner_ != this) return;
    if (!IsDestroying()) Notification(component, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), component),
                      components_.end());
    auto it = names_.find(component->name_);
    // The entry is erased only if it points at this component, so another component stored under
    // the same key stays indexed.
    if (it != names_.end() && it->second == component) names_.erase(it);
    component->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
}

// An empty name is allowed and just removes the index entry. Validation happens before the
// assignment, so a rejected name leaves the old one in place.
void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("\"" + name + "\" is not a valid component name");
    if (owner_ && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    std::string old = name_;
    name_ = name;
    // For example, renaming "Button1" to "OK" makes the owner drop "Button1" if it maps here and
    // add "OK".
    if (owner_) owner_->ReindexName(old, this);
}

// Re-keys the owner's index after `c->name_` has already changed. `oldName` is removed only when
// its entry still refers to `c`.
void TComponent::ReindexName(const std::string& oldName, TComponent* c) {
    auto it = names_.find(oldName);
    if (it != names_.end() && it->second == c) names_.erase(it);
    if (!c->name_.empty()) names_[c->name_] = c;
}

// Links both ways and skips duplicates and self, so whichever of the two is destroyed first
// notifies the other.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(notifies_.begin(), notifies_.end(), component) == notifies_.end())
        notifies_.push_back(component);
    auto& theirs = component->notifies_;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

// Undoes both directions of the link. This is harmless if the two were never linked.
void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    notifies_.erase(std::remove(notifies_.begin(), notifies_.end(), component), notifies_.end());
    auto& theirs = component->notifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

// Clears only the loading and reading flags, leaving any other state bits as they were.
void TComponent::Loaded() { state_ &= ~(csLoading | csReading); }

void TComponent::SetParentComponent(TComponent* parent) {
    (void)parent;  // a plain component only has an owner
}

// Answers only when asked with itself as root, and then reports owned components for which
// HasParent() is false.
void TComponent::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
    if (root != this) return;
    for (TComponent* c : components_)
        if (!c->HasParent()) children.push_back(c);
}

void TComponent::SetState(TComponentState flags, bool on) {
    if (on) {
        state_ |= flags;
    } else {
        state_ &= ~flags;
    }
}

// ---------------------------------------------------------------------------------------------

const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TStrings>("TStrings")
                                       .Inherit<TPersistent>(TPersistent::StaticClassInfo())
                                       .Build();
    return info;
}
const TClassInfo& TStrings::ClassInfo() const { return StaticClassInfo(); }

// Callers rely on this throwing, since the code after their bounds checks assumes a valid index.
void TStrings::IndexError(int index) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The object is read before Delete removes the slot and is reinserted with the new text. The
// update bracket makes the delete and the insert raise a single Changed.
void TStrings::Put(int index, const std::string& s) {
    TObject* o = GetObject(index);
    BeginUpdate();
    Delete(index);
    InsertObject(index, s, o);
    EndUpdate();
}

// Validates the index only. The base class stores no objects, so it returns null and PutObject
// ignores its argument.
TObject* TStrings::GetObject(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return nullptr;
}

void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
    BeginUpdate();
    Insert(index, s);
    PutObject(index, object);
    EndUpdate();
}

// Appends at Count() and returns that position, so the first Add on an empty list returns 0.
int TStrings::Add(const std::string& s) {
    int i = Count();
    Insert(i, s);
    return i;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
    BeginUpdate();
    int i = Add(s);
    PutObject(i, object);
    EndUpdate();
    return i;
}

void TStrings::AddStrings(const TStrings& other) {
    BeginUpdate();
    for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

// Both texts and objects are read before any write. PutObject then sets each slot's object,
// because Put keeps the slot's old one.
void TStrings::Exchange(int a, int b) {
    if (a < 0 || a >= Count()) IndexError(a);
    if (b < 0 || b >= Count()) IndexError(b);
    if (a == b) return;
    BeginUpdate();
    std::string sa = Get(a), sb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
    EndUpdate();
}

// For [a,b,c], Move(0,2) deletes a to give [b,c], then inserts at 2 to give [b,c,a], so the item
// ends at index `to`. Since `to` < Count() before the delete, it is still a valid insert position
// afterwards.
void TStrings::Move(int from, int to) {
    if (from == to) return;
    if (from < 0 || from >= Count()) IndexError(from);
    if (to < 0 || to >= Count()) IndexError(to);
    BeginUpdate();
    std::string s = Get(from);
    TObject* o = GetObject(from);
    Delete(from);
    InsertObject(to, s, o);
    EndUpdate();
}

// A linear, case-insensitive search that returns -1 when nothing matches.
int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

// Lines without '=' have an empty name, so IndexOfName("") matches the first such line.
int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Names(i), name)) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// Every line, the last included, is followed by CR LF, and an empty list gives "".
std::string TStrings::Text() const {
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        r += Get(i);
        r += "\r\n";
    }
    return r;
}

// For "a\r\nb\rc\n", the CR before LF is not counted, the LF counts, the lone CR counts and the
// final LF counts, which gives 3. Parsing yields "a", "b" and "c", so a trailing line end adds no
// empty line.
void TStrings::SetText(const std::string& text) {
    BeginUpdate();
    Clear();
    // A line ends at CR LF, a lone CR or a lone LF; the last needs none.
    size_t lines = 0;
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
            ++lines;
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    // The count is clamped so it fits the int parameter.
    SetCapacity(int(std::min<size_t>(lines, size_t(std::numeric_limits<int>::max()))));
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        Add(text.substr(i, j - i));
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    EndUpdate();
}

// Items with control characters, spaces, commas or quotes are quoted, with inner quotes doubled,
// so ["a b","x"] gives "\"a b\",x". A sole empty item is written as "" so it is not lost. Empty
// items among others appear as nothing between commas.
std::string TStrings::CommaText() const {
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        if (i) r += ',';
        std::string s = Get(i);
        bool quote = s.empty() && Count() == 1;
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        if (!quote) {
            r += s;
            continue;
        }
        r += '"';
        for (char c : s) {
            if (c == '"') r += '"';
            r += c;
        }
        r += '"';
    }
    return r;
}

// Blanks as well as commas separate unquoted items, so "a b" gives two items. For ` a, "b ""c"""
// ,` the result is "a", `b "c"` and "", because a comma at the end adds a final empty item. "a,,b"
// gives "a", "" and "b".
void TStrings::SetCommaText(const std::string& text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    auto blank = [&](size_t k) {
        return k < text.size() && static_cast<unsigned char>(text[k]) <= ' ';
    };
    while (blank(i)) ++i;
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && !blank(i)) item += text[i++];
        }
        Add(item);
        while (blank(i)) ++i;
        if (i < text.size() && text[i] == ',') {
            ++i;
            while (blank(i)) ++i;
            if (i >= text.size()) Add("");
        }
    }
    EndUpdate();
}

// Returns the text before the first '=', or "" if the line has none.
std::string TStrings::Names(int index) const {
    std::string s = Get(index);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

// Returns everything after the first '=', so "k=a=b" gives "a=b".
std::string TStrings::ValueFromIndex(int index) const {
    std::string s = Get(index);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

std::string TStrings::Values(const std::string& name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value deletes the first matching line, or does nothing if there is none. Otherwise the
// line is rewritten as name=value, or appended.
void TStrings::SetValues(const std::string& name, const std::string& value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    if (i < 0) {
        Add(name + "=" + value);
    } else {
        Put(i, name + "=" + value);
    }
}

void TStrings::BeginUpdate() { ++updateCount_; }

// Nesting is counted, and Changed fires once at the outermost end only if NoteChanged ran inside
// the batch. Extra EndUpdate calls at zero are ignored.
void TStrings::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0 && changedWhileUpdating_) {
        changedWhileUpdating_ = false;
        Changed();
    }
}

// Outside a batch the change is reported at once; inside one it is recorded for EndUpdate.
void TStrings::NoteChanged() {
    if (updateCount_ > 0) {
        changedWhileUpdating_ = true;
    } else {
        Changed();
    }
}

// The self check matters because Clear would otherwise empty the source before copying from it.
// Any other source type goes through the AssignTo chain.
void TStrings::Assign(const TPersistent& source) {
    if (auto* s = dynamic_cast<const TStrings*>(&source)) {
        if (s == this) return;
        BeginUpdate();
        Clear();
        AddStrings(*s);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

// Compares texts with exact, case-sensitive equality and ignores objects.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
    // Objects are deleted only when OwnsObjects is set.
    for (auto& it : items_) FreeObject(it.Object);
}

void TStringList::FreeObject(TObject* object) {
    if (OwnsObjects) delete object;
}

// Outside an update the OnChanging handler runs before the change; inside a batch it is skipped.
void TStringList::Changing() {
    if (!Updating() && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (OnChange) OnChange(this);
}

// The case-sensitive path uses std::string::compare, which may return any sign value rather than
// just -1 or 1.
int TStringList::Compare(const std::string& a, const std::string& b) const {
    return caseSensitive_ ? a.compare(b) : CompareText(a, b);
}

std::string TStringList::Get(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return items_[index].Text;
}

// Rejected on sorted lists because it could break the order. The slot's object is kept, not freed.
void TStringList::Put(int index, const std::string& s) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    if (index < 0 || index >= Count()) IndexError(index);
    Changing();
    items_[index].Text = s;
    NoteChanged();
}

TObject* TStringList::GetObject(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    return items_[index].Object;
}

void TStringList::PutObject(int index, TObject* object) {
    if (index < 0 || index >= Count()) IndexError(index);
    Changing();
    items_[index].Object = object;
    NoteChanged();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    // An index equal to Count() is allowed here and appends.
    if (index < 0 || index > Count()) IndexError(index);
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    NoteChanged();
}

// Zero or negative capacities are ignored.
void TStringList::SetCapacity(int capacity) {
    if (capacity > 0) items_.reserve(size_t(capacity));
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    Changing();
    TObject* o = items_[index].Object;
    // The object is freed only after its slot is erased, so the list no longer lists it.
    items_.erase(items_.begin() + index);
    FreeObject(o);
    NoteChanged();
}

// With Count 5, index 3 and count 4, the range overruns and IndexError(6) reports its last
// position. Objects are gathered before the erase invalidates the iterators.
void TStringList::DeleteRange(int index, int count) {
    if (count <= 0) return;
    if (index < 0 || index >= Count()) IndexError(index);
    if (count > Count() - index) IndexError(index + count - 1);
    Changing();
    const auto first = items_.begin() + index, last = first + count;
    std::vector<TObject*> objects;
    if (OwnsObjects)
        for (auto it = first; it != last; ++it) objects.push_back(it->Object);
    items_.erase(first, last);
    for (TObject* o : objects) FreeObject(o);
    NoteChanged();
}

// Items are moved out first, so the list is already empty while owned objects are freed. An empty
// list raises no events.
void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    auto old = std::move(items_);
    items_.clear();
    for (auto& it : old) FreeObject(it.Object);
    NoteChanged();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

// Unsorted lists append. Sorted lists insert at the first position not less than `s`. With
// dupIgnore, an existing match returns its index and stores nothing, including the object; with
// dupError it throws; any other policy inserts before the equal items.
int TStringList::AddObject(const std::string& s, TObject* object) {
    int index = Count();
    if (sorted_) {
        if (Find(s, index)) {
            if (duplicates_ == dupIgnore) return index;
            if (duplicates_ == dupError)
                throw EStringListError("String list does not allow duplicates");
        }
    }
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    NoteChanged();
    return index;
}

// Unlike the base search, this honours the case-sensitivity flag, and on sorted lists it uses the
// binary search.
int TStringList::IndexOf(const std::string& s) const {
    if (!sorted_) {
        for (int i = 0; i < Count(); ++i)
            if (Compare(items_[i].Text, s) == 0) return i;
        return -1;
    }
    int i = 0;
    return Find(s, i) ? i : -1;
}

// This relies on the items being ordered by this same Compare. For ["a","b","b","c"] and "b",
// mid=1 matches so hi=0, then mid=0 is less so lo=1, giving index 1. A miss leaves lo at the
// insertion point.
bool TStringList::Find(const std::string& s, int& index) const {
    // Binary search that lands on the first of equal lines, so duplicates stay together.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = Compare(items_[mid].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

// Stable sorting keeps the existing order of items that compare equal, such as "a" and "A" without
// case sensitivity.
void TStringList::Sort() {
    Changing();
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return Compare(a.Text, b.Text) < 0; });
    NoteChanged();
}

// Sorting happens before the flag is set, and turning sorting off leaves the current order.
void TStringList::SetSorted(bool value) {
    if (value == sorted_) return;
    if (value) Sort();
    sorted_ = value;
}

// The order can change with the comparison. For example, "C" precedes "b" byte-wise but follows it
// case-insensitively.
void TStringList::SetCaseSensitive(bool value) {
    if (value == caseSensitive_) return;
    caseSensitive_ = value;
    if (sorted_) Sort();
}

// ---------------------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Leaving the collection triggers its Changed notification.
TCollectionItem::~TCollectionItem() {
    if (collection_) collection_->RemoveItem(this);
}

// Leaves the old collection, then joins the new one at the end. InsertItem sets `collection_` and
// a new id.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_) return;
    if (collection_) collection_->RemoveItem(this);
    if (collection) collection->InsertItem(this, collection->Count());
}

// Returns -1 without a collection. Otherwise it is a linear search of the owner's items.
int TCollectionItem::Index() const {
    if (!collection_) return -1;
    auto& v = collection_->items_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

// The target is clamped, so SetIndex(10) in a 3-item collection moves the item to 2. Changed(true)
// reports the whole collection rather than one item.
void TCollectionItem::SetIndex(int index) {
    int cur = Index();
    if (cur < 0 || index == cur) return;
    auto& v = collection_->items_;
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, this);
    Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::Changed(bool allItems) {
    if (collection_) collection_->Changed(allItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory factory, TPersistent* owner)
    : factory_(std::move(factory)), owner_(owner) {}

// Clearing OnUpdate and holding updateCount_ at 1 stops the item deletions from calling Update.
// Clear's own Begin/End pair only moves the count from 2 back to 1.
TCollection::~TCollection() {
    OnUpdate = nullptr;
    updateCount_ = 1;
    Clear();
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

// An item whose constructor already joined this collection sits at the end with an id, so it is
// only moved. Otherwise InsertItem places it and assigns an id. The released pointer is owned by
// the collection from then on.
TCollectionItem* TCollection::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    TCollectionItem* item = factory_(this).release();
    if (item->collection_ == this) {
        // The item joined at the end in its constructor; put it where asked.
        items_.pop_back();
        items_.insert(items_.begin() + index, item);
    } else {
        InsertItem(item, index);
    }
    Changed(nullptr);
    return item;
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index];
}

// The item's destructor removes it from `items_`.
void TCollection::Delete(int index) { delete Items(index); }

// Each delete shrinks `items_` through RemoveItem, so the loop ends. The batch reduces the
// per-item changes to one Changed.
void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    while (!items_.empty()) delete items_.back();
    EndUpdate();
}

// Ids come from an increasing counter and are kept across reordering, so they identify items after
// moves.
TCollectionItem* TCollection::FindItemID(int id) const {
    for (auto* i : items_)
        if (i->id_ == id) return i;
    return nullptr;
}

// Unlike TStrings, the outermost EndUpdate reports a change even if nothing happened inside the
// batch.
void TCollection::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed(nullptr);
}

// Each source item is copied into a freshly added item through that item's Assign, so the counts
// match afterwards.
void TCollection::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TCollection*>(&source);
    if (!s) return TPersistent::Assign(source);
    if (s == this) return;
    BeginUpdate();
    Clear();
    for (auto* item : s->items_) Add()->Assign(*item);
    EndUpdate();
}

// Every insertion draws a fresh id, so an item that changes collection gets a new one.
void TCollection::InsertItem(TCollectionItem* item, int index) {
    item->collection_ = this;
    item->id_ = nextId_++;
    items_.insert(items_.begin() + index, item);
}

void TCollection::RemoveItem(TCollectionItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->collection_ = nullptr;
    Changed(nullptr);
}

// A null item means the whole collection changed. Notification is suppressed while an update is
// open.
void TCollection::Changed(TCollectionItem* item) {
    if (updateCount_ == 0) Update(item);
}

void TCollection::Update(TCollectionItem* item) {
    if (OnUpdate) OnUpdate(item);
}
