#pragma once
// Property tables: one per class, listing its published properties (inherited ones first) with
// kind, getter, setter, stored flag and declared default. The window-description loader and the
// property-text writers and readers all go through these tables; there is no second mechanism.
//
// A class declares its table once, building on its base's:
//
//     const TClassInfo& TMyMeter::StaticClassInfo() {
//         static const TClassInfo info =
//             TClassBuilder<TMyMeter>("TMyMeter")
//                 .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
//                 .Creatable()                                     // descriptions may create it
//                 .Int("Max", &TMyMeter::Max, &TMyMeter::SetMax, 100)  // 100: declared default
//                 .Color("BarColor", &TMyMeter::BarColor, &TMyMeter::SetBarColor)
//                 .Event("OnChange", &TMyMeter::OnChange)
//                 .Build();
//         return info;
//     }
//     const TClassInfo& TMyMeter::ClassInfo() const { return StaticClassInfo(); }
//
// and is registered (RegisterClass(TMyMeter::StaticClassInfo())) by its layer's explicit
// registration call before any description names it.

#include <algorithm>
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/Classes.h"

enum class TPropKind {
    Integer,
    Boolean,
    Enumeration,
    Set,
    Color,
    String,  // written with '...' in descriptions, #13/#10 in property text
    Float,
    Class,       // a persistent sub-object, reached by dotted names (Font.Color)
    Strings,     // an item list (Items, Lines)
    Picture,     // image bytes, or a resource path
    Collection,  // owned items
    ItemList,    // items whose holder makes, lists and announces them (TItemListAccess)
    Reference,   // another component of the same window, by name
    Event,
};

// Positions and sizes read from window descriptions, property text, scheme and plot files stay
// within this many pixels either way: more than any screen shows, and few enough that the
// bitmaps a control keeps at its own size fit in memory. Integer properties named as positions
// and sizes take this range by their name alone, whichever class declares them.
inline constexpr int64_t kMaxControlExtent = 8192;
// Two sides each within reach can still make a bitmap no screen needs: a width and a height read
// from a file make at most this many pixels (a 5K screen, 5120 x 2880, makes 14.7 million), so a
// control's own bitmap stays within 64 MB.
inline constexpr int64_t kMaxControlArea = int64_t(4096) * 4096;
// Whether an integer property of this name is a position or size of a control.
bool IsExtentName(const std::string& name);

// Value names of an enumeration, or bit names of a set (bit index as value).
using TEnumNames = std::vector<std::pair<std::string, int>>;

class TComponent;
class TClassInfo;

// A list of objects that descriptions write as items in angle brackets, as they write a
// collection, for a holder that makes, lists and announces its objects itself (the plot keeps
// its axes, channels and the like in lists of this kind). Each item is made, given the
// properties its text names, and only then handed back whole.
class TItemListAccess {
  public:
    virtual ~TItemListAccess() = default;
    // Before the items are read: the objects the list holds now go.
    virtual void BeginItems() = 0;
    virtual std::unique_ptr<TPersistent> NewItem() = 0;
    virtual void AddItem(std::unique_ptr<TPersistent> item) = 0;
    virtual int ItemCount() const = 0;
    virtual TPersistent* ItemAt(int index) const = 0;
};

// One property. Accessors take the instance as a pointer to the table's own class.
struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Integer;
    std::function<int64_t(void*)> GetOrd;  // Integer, Boolean, Enumeration, Set, Color
    std::function<void(void*, int64_t)> SetOrd;
    std::function<double(void*)> GetFloat;
    std::function<void(void*, double)> SetFloat;
    std::function<std::string(void*)> GetStr;
    std::function<void(void*, const std::string&)> SetStr;
    std::function<void*(void*)> GetObj;  // Class: the sub-object; Strings: its TStrings
    const TClassInfo* ObjClass = nullptr;
    std::function<void(void*, const std::vector<uint8_t>&)> SetData;  // Picture
    std::function<std::vector<uint8_t>(void*)> GetData;               // Picture
    std::function<bool(void*, const std::any& handler)> SetEvent;     // false: wrong type
    std::function<TComponent*(void*)> GetRef;                         // Reference
    std::function<void(void*, TComponent*)> SetRef;
    std::function<bool(void*)> Stored;  // empty: stored
    bool HasDefault = false;
    int64_t Default = 0;  // only for writing text: a value equal to it is left out
    const TEnumNames* Names = nullptr;
    // An enumeration read as a number: a property held in an enum type takes only the values
    // Names lists (any other would be cast into the enum); one held in an integer type (a
    // cursor number) takes any number within [OrdMin, OrdMax], the names being aliases.
    bool NamedValuesOnly = true;
    int64_t OrdMin = 0, OrdMax = 0;

    bool HasSetter() const { return SetOrd || SetFloat || SetStr || SetData || SetEvent || GetObj; }
    bool IsStored(void* instance) const { return !Stored || Stored(instance); }
};

template <class T>
class TClassBuilder;

// A class's properties in their order. A class shares the entries of its base that reach the
// same instance pointer (every single-inheritance step: the base lies at the start of the
// object), so the tables of some three hundred classes hold each property once rather than
// once per class below it; only what a class declares, redeclares or rebases is its own.
class TPropTable {
  public:
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TPropInfo;
        using difference_type = std::ptrdiff_t;
        using pointer = const TPropInfo*;
        using reference = const TPropInfo&;

        const_iterator() = default;
        explicit const_iterator(const TPropInfo* const* at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.at_ - b.at_;
        }
        friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

      private:
        const TPropInfo* const* at_ = nullptr;
    };
    using iterator = const_iterator;

    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const TPropInfo& operator[](size_t i) const { return *order_[i]; }
    const TPropInfo& front() const { return *order_.front(); }
    const TPropInfo& back() const { return *order_.back(); }
    const_iterator begin() const { return const_iterator(order_.data()); }
    const_iterator end() const { return const_iterator(order_.data() + order_.size()); }

  private:
    template <class T>
    friend class TClassBuilder;

    void Share(const TPropInfo& p) { order_.push_back(&p); }
    TPropInfo& Own(TPropInfo p) {
        own_.push_back(std::make_unique<TPropInfo>(std::move(p)));
        order_.push_back(own_.back().get());
        return *own_.back();
    }
    // The entry at i as one of this table's own, copied first when it is the base's.
    TPropInfo& MakeOwn(size_t i) {
        // Newest first: the builder's modifiers ask for the entry it has just added.
        for (auto it = own_.rbegin(); it != own_.rend(); ++it)
            if (it->get() == order_[i]) return **it;
        own_.push_back(std::make_unique<TPropInfo>(*order_[i]));
        order_[i] = own_.back().get();
        return *own_.back();
    }
    void Erase(size_t i) { order_.erase(order_.begin() + std::ptrdiff_t(i)); }
    void Reserve(size_t n) { order_.reserve(n); }

    std::vector<const TPropInfo*> order_;
    // Owned one by one so that the entries keep their place when the table moves.
    std::vector<std::unique_ptr<TPropInfo>> own_;
};

class TClassInfo {
  public:
    std::string Name;
    const TClassInfo* Parent = nullptr;
    TPropTable Props;
    // Creates an instance owned by owner; empty for classes a description cannot create.
    std::function<TComponent*(TComponent* owner)> Create;
    // The instance as a pointer to this class, for the accessors.
    std::function<void*(TObject*)> Cast;
    std::function<bool(const TObject*)> IsInstance;

    const TPropInfo* Find(const std::string& name) const;
    bool InheritsFrom(const TClassInfo& other) const;
};

// Builds the table of class T, optionally starting from the table of its base class B.
template <class T>
class TClassBuilder {
  public:
    explicit TClassBuilder(std::string name) {
        info_.Name = std::move(name);
        info_.Cast = [](TObject* o) -> void* { return dynamic_cast<T*>(o); };
        info_.IsInstance = [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
    }

    // Takes over the inherited properties of B, in their order.
    template <class B>
    TClassBuilder& Inherit(const TClassInfo& base) {
        static_assert(std::is_base_of_v<B, T>);
        info_.Parent = &base;
        info_.Props.Reserve(base.Props.size() + kOwnPropsRoom);
        if (BaseAtStart<B>()) {
            for (const TPropInfo& p : base.Props) info_.Props.Share(p);
        } else {
            auto up = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
            for (const TPropInfo& p : base.Props) info_.Props.Own(Rebase(p, up));
        }
        return *this;
    }

    // Lets descriptions create the class (constructor taking the owner).
    TClassBuilder& Creatable() {
        info_.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
        return *this;
    }

    template <class G, class S>
    TClassBuilder& Int(const char* name, G get, S set) {
        return Ord(name, TPropKind::Integer, get, set, nullptr);
    }
    template <class G, class S>
    TClassBuilder& Int(const char* name, G get, S set, int64_t def) {
        Ord(name, TPropKind::Integer, get, set, nullptr);
        return Default(def);
    }
    template <class G, class S>
    TClassBuilder& Bool(const char* name, G get, S set) {
        return Ord(name, TPropKind::Boolean, get, set, nullptr);
    }
    template <class G, class S>
    TClassBuilder& Bool(const char* name, G get, S set, bool def) {
        Ord(name, TPropKind::Boolean, get, set, nullptr);
        return Default(def ? 1 : 0);
    }
    template <class G, class S>
    TClassBuilder& Enum(const char* name, G get, S set, const TEnumNames& names) {
        return Ord(name, TPropKind::Enumeration, get, set, &names);
    }
    template <class G, class S>
    TClassBuilder& Enum(const char* name, G get, S set, const TEnumNames& names, int64_t def) {
        Ord(name, TPropKind::Enumeration, get, set, &names);
        return Default(def);
    }
    // A set: the getter and setter exchange the bit pattern.
    template <class G, class S>
    TClassBuilder& Set(const char* name, G get, S set, const TEnumNames& bits) {
        return Ord(name, TPropKind::Set, get, set, &bits);
    }
    template <class G, class S>
    TClassBuilder& Set(const char* name, G get, S set, const TEnumNames& bits, int64_t def) {
        Ord(name, TPropKind::Set, get, set, &bits);
        return Default(def);
    }
    template <class G, class S>
    TClassBuilder& Color(const char* name, G get, S set) {
        return Ord(name, TPropKind::Color, get, set, nullptr);
    }
    template <class G, class S>
    TClassBuilder& Color(const char* name, G get, S set, int64_t def) {
        Ord(name, TPropKind::Color, get, set, nullptr);
        return Default(def);
    }
    template <class G, class S>
    TClassBuilder& Str(const char* name, G get, S set) {
        TPropInfo p = Named(name, TPropKind::String);
        p.GetStr = [get](void* o) { return std::string(std::invoke(get, *static_cast<T*>(o))); };
        p.SetStr = [set](void* o, const std::string& v) {
            std::invoke(set, *static_cast<T*>(o), v);
        };
        info_.Props.Own(std::move(p));
        return *this;
    }
    template <class G, class S>
    TClassBuilder& Float(const char* name, G get, S set) {
        TPropInfo p = Named(name, TPropKind::Float);
        p.GetFloat = [get](void* o) { return double(std::invoke(get, *static_cast<T*>(o))); };
        p.SetFloat = [set](void* o, double v) { std::invoke(set, *static_cast<T*>(o), v); };
        info_.Props.Own(std::move(p));
        return *this;
    }
    // A sub-object whose own table is sub (Font, Pen, Brush).
    template <class G>
    TClassBuilder& Object(const char* name, G get, const TClassInfo& sub) {
        TPropInfo p = Named(name, TPropKind::Class);
        p.GetObj = [get](void* o) -> void* {
            return static_cast<void*>(std::invoke(get, *static_cast<T*>(o)));
        };
        p.ObjClass = &sub;
        info_.Props.Own(std::move(p));
        return *this;
    }
    // An item list; the getter returns the control's TStrings.
    template <class G>
    TClassBuilder& Strings(const char* name, G get) {
        TPropInfo p = Named(name, TPropKind::Strings);
        p.GetObj = [get](void* o) -> void* {
            return static_cast<TStrings*>(std::invoke(get, *static_cast<T*>(o)));
        };
        info_.Props.Own(std::move(p));
        return *this;
    }
    template <class G, class S>
    TClassBuilder& Picture(const char* name, G get, S set) {
        TPropInfo p = Named(name, TPropKind::Picture);
        p.GetData = [get](void* o) { return std::invoke(get, *static_cast<T*>(o)); };
        p.SetData = [set](void* o, const std::vector<uint8_t>& v) {
            std::invoke(set, *static_cast<T*>(o), v);
        };
        info_.Props.Own(std::move(p));
        return *this;
    }
    template <class G>
    TClassBuilder& Collection(const char* name, G get) {
        TPropInfo p = Named(name, TPropKind::Collection);
        p.GetObj = [get](void* o) -> void* {
            return static_cast<TCollection*>(std::invoke(get, *static_cast<T*>(o)));
        };
        info_.Props.Own(std::move(p));
        return *this;
    }
    // A list of objects the instance makes itself; the getter returns its TItemListAccess.
    template <class G>
    TClassBuilder& ItemList(const char* name, G get) {
        TPropInfo p = Named(name, TPropKind::ItemList);
        p.GetObj = [get](void* o) -> void* {
            return static_cast<TItemListAccess*>(std::invoke(get, *static_cast<T*>(o)));
        };
        info_.Props.Own(std::move(p));
        return *this;
    }
    // A reference to another component of the window; cls is the class it must be.
    template <class G, class S>
    TClassBuilder& Reference(const char* name, G get, S set, const TClassInfo& cls) {
        TPropInfo p = Named(name, TPropKind::Reference);
        p.ObjClass = &cls;
        p.GetRef = [get](void* o) -> TComponent* { return std::invoke(get, *static_cast<T*>(o)); };
        p.SetRef = [set](void* o, TComponent* c) { std::invoke(set, *static_cast<T*>(o), c); };
        info_.Props.Own(std::move(p));
        return *this;
    }
    // An event held in a field of type Ev (a std::function).
    template <class Ev>
    TClassBuilder& Event(const char* name, Ev T::*field) {
        TPropInfo p = Named(name, TPropKind::Event);
        p.SetEvent = [field](void* o, const std::any& h) {
            const Ev* fn = std::any_cast<Ev>(&h);
            if (!fn) return false;
            static_cast<T*>(o)->*field = *fn;
            return true;
        };
        info_.Props.Own(std::move(p));
        return *this;
    }

    // An event the class keeps its own way: setter(T&, const Ev&).
    template <class Ev, class S>
    TClassBuilder& EventFn(const char* name, S setter) {
        TPropInfo p = Named(name, TPropKind::Event);
        p.SetEvent = [setter](void* o, const std::any& h) {
            const Ev* fn = std::any_cast<Ev>(&h);
            if (!fn) return false;
            std::invoke(setter, *static_cast<T*>(o), *fn);
            return true;
        };
        info_.Props.Own(std::move(p));
        return *this;
    }

    // Modifiers of the property added last.
    // A class's own default for a property it inherits, where it starts the property at another
    // value than its base: a save leaves out exactly the values a new object already has.
    TClassBuilder& InheritedDefault(const char* name, int64_t def) {
        for (size_t i = 0; i < info_.Props.size(); ++i)
            if (info_.Props[i].Name == name) {
                TPropInfo& p = info_.Props.MakeOwn(i);
                p.HasDefault = true;
                p.Default = def;
            }
        return *this;
    }
    // Narrows the values the property takes from a file to [min, max].
    TClassBuilder& Range(int64_t min, int64_t max) {
        TPropInfo& p = Last();
        p.NamedValuesOnly = false;
        p.OrdMin = min;
        p.OrdMax = max;
        return *this;
    }
    TClassBuilder& Default(int64_t def) {
        Last().HasDefault = true;
        Last().Default = def;
        return *this;
    }
    template <class F>
    TClassBuilder& StoredIf(F stored) {
        Last().Stored = [stored](void* o) {
            return bool(std::invoke(stored, *static_cast<T*>(o)));
        };
        return *this;
    }
    TClassBuilder& NotStored() {
        Last().Stored = [](void*) { return false; };
        return *this;
    }

    TClassInfo Build() { return std::move(info_); }

  private:
    static constexpr size_t kOwnPropsRoom = 16;

    // The property added last: always the class's own.
    TPropInfo& Last() { return info_.Props.MakeOwn(info_.Props.size() - 1); }

    // Whether a B inside a T starts where the T does, so that the accessors of B's table take a
    // T's instance pointer as it is. A virtual base has no fixed place (a T* cannot be cast
    // down from it); for the others the place is the same in every T, so any address shows it.
    template <class B>
    static bool BaseAtStart() {
        if constexpr (requires(B * b) { static_cast<T*>(b); }) {
            T* probe = reinterpret_cast<T*>(uintptr_t(alignof(T)) << 16);
            return static_cast<void*>(static_cast<B*>(probe)) == static_cast<void*>(probe);
        } else {
            return false;
        }
    }

    static bool SameName(const std::string& a, const char* b) {
        const size_t n = std::char_traits<char>::length(b);
        if (a.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
            const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
            if (x != y) return false;
        }
        return true;
    }

    TPropInfo Named(const char* name, TPropKind kind) {
        // A redeclared property replaces the inherited one in its place. Compared in place:
        // a name made into a string for each of a class's hundred properties cost more than
        // the rest of building its table.
        for (size_t i = 0; i < info_.Props.size(); ++i) {
            if (SameName(info_.Props[i].Name, name)) {
                info_.Props.Erase(i);
                break;
            }
        }
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        return p;
    }
    template <class G, class S>
    TClassBuilder& Ord(const char* name, TPropKind kind, G get, S set, const TEnumNames* names) {
        TPropInfo p = Named(name, kind);
        p.Names = names;
        p.GetOrd = [get](void* o) { return int64_t(std::invoke(get, *static_cast<T*>(o))); };
        p.SetOrd = [set](void* o, int64_t v) { CallSetter(set, *static_cast<T*>(o), v); };
        if (kind == TPropKind::Integer) {
            p.NamedValuesOnly = false;
            p.OrdMin = INT64_MIN;
            p.OrdMax = INT64_MAX;
        }
        if constexpr (std::is_member_function_pointer_v<S>) {
            using Arg = typename SetterArg<S>::type;
            if constexpr (std::is_integral_v<Arg> && !std::is_same_v<Arg, bool>) {
                p.NamedValuesOnly = false;
                p.OrdMin = int64_t(std::numeric_limits<Arg>::min());
                p.OrdMax = std::numeric_limits<Arg>::max() > uint64_t(INT64_MAX)
                               ? INT64_MAX
                               : int64_t(std::numeric_limits<Arg>::max());
            }
        }
        if (kind == TPropKind::Integer && IsExtentName(name)) {
            p.OrdMin = std::max(p.OrdMin, -kMaxControlExtent);
            p.OrdMax = std::min(p.OrdMax, kMaxControlExtent);
        }
        info_.Props.Own(std::move(p));
        return *this;
    }
    template <class S>
    static void CallSetter(S set, T& obj, int64_t v) {
        if constexpr (std::is_member_function_pointer_v<S>) {
            using Arg = typename SetterArg<S>::type;
            std::invoke(set, obj, static_cast<Arg>(v));
        } else {
            std::invoke(set, obj, v);
        }
    }
    template <class S>
    struct SetterArg;
    template <class C, class A>
    struct SetterArg<void (C::*)(A)> {
        using type = std::decay_t<A>;
    };

    static TPropInfo Rebase(const TPropInfo& p, void* (*up)(void*)) {
        TPropInfo q = p;
        if (p.GetOrd) q.GetOrd = [g = p.GetOrd, up](void* o) { return g(up(o)); };
        if (p.SetOrd) q.SetOrd = [s = p.SetOrd, up](void* o, int64_t v) { s(up(o), v); };
        if (p.GetFloat) q.GetFloat = [g = p.GetFloat, up](void* o) { return g(up(o)); };
        if (p.SetFloat) q.SetFloat = [s = p.SetFloat, up](void* o, double v) { s(up(o), v); };
        if (p.GetStr) q.GetStr = [g = p.GetStr, up](void* o) { return g(up(o)); };
        if (p.SetStr) {
            q.SetStr = [s = p.SetStr, up](void* o, const std::string& v) { s(up(o), v); };
        }
        if (p.GetObj) q.GetObj = [g = p.GetObj, up](void* o) { return g(up(o)); };
        if (p.GetData) q.GetData = [g = p.GetData, up](void* o) { return g(up(o)); };
        if (p.SetData) {
            q.SetData = [s = p.SetData, up](void* o, const std::vector<uint8_t>& v) {
                s(up(o), v);
            };
        }
        if (p.SetEvent) {
            q.SetEvent = [s = p.SetEvent, up](void* o, const std::any& h) { return s(up(o), h); };
        }
        if (p.Stored) q.Stored = [s = p.Stored, up](void* o) { return s(up(o)); };
        if (p.GetRef) q.GetRef = [g = p.GetRef, up](void* o) { return g(up(o)); };
        if (p.SetRef) q.SetRef = [s = p.SetRef, up](void* o, TComponent* c) { s(up(o), c); };
        return q;
    }

    TClassInfo info_;
};

// ---------------------------------------------------------------------------------------------
// The class registry the loader creates components from.

void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(const std::string& name);
// Registers the framework's own classes once; later calls do nothing.
void RegisterStandardClasses();

// Handlers of a window, by name, for binding events from its description. A handler's type
// must be exactly the event's type.
class THandlerTable {
  public:
    template <class Ev>
    void Add(const std::string& name, Ev handler) {
        handlers_[name] = std::any(std::move(handler));
    }
    const std::any* Find(const std::string& name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    bool Empty() const { return handlers_.empty(); }

  private:
    std::map<std::string, std::any, TextLess> handlers_;
};

// ---------------------------------------------------------------------------------------------
// Values as text, for descriptions and property text.

// Colour names (clBlack, clBtnFace, ...) and numbers.
bool IdentToColor(const std::string& ident, int64_t& color);
bool ColorToIdent(int64_t color, std::string& ident);

// What is wrong with an ordinal value for the property ("a number from 0 to 8192"), or empty
// when the property takes it.
std::string OrdValueError(const TPropInfo& prop, int64_t value);
// Raises EConvertError naming the property and the value when OrdValueError finds fault.
void CheckOrdValue(const TPropInfo& prop, int64_t value);

// An ordinal value written as descriptions write it: a number, True/False, an enumeration
// name, a set in brackets or a colour name.
std::string OrdToText(const TPropInfo& prop, int64_t value);
// Reads such a value back; raises EConvertError with a message naming what is wrong.
int64_t TextToOrd(const TPropInfo& prop, const std::string& text);

// The instance pointer that the accessors of info take.
void* InstanceOf(const TClassInfo& info, TObject* object);
