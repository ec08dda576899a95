#pragma once
// The root of the program's object trees: persistent objects, components with a name, a tag and
// an owner that frees what it owns, string lists and owned collections. No toolkit types here.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class TClassInfo;

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Errors the framework raises; each carries a fixed message.
class EListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class EStringListError : public EListError {
  public:
    using EListError::EListError;
};
class EComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class EInvalidOperation : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// A value that cannot be converted (text to number, name to enumeration).
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Case-insensitive (ASCII) comparison, as names and list look-ups use it.
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);
std::string LowerCase(const std::string& s);
std::string UpperCase(const std::string& s);

struct TextLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return CompareText(a, b) < 0;
    }
};

// Hashing and equality that ignore letter case, as CompareText does.
struct TextHash {
    size_t operator()(const std::string& s) const;
};
struct TextEqual {
    bool operator()(const std::string& a, const std::string& b) const { return SameText(a, b); }
};

class TPersistent : public TObject {
  public:
    // Copies source's state into this object; raises when the classes do not fit.
    virtual void Assign(const TPersistent& source);
    // The property table of the most derived class that has one.
    virtual const TClassInfo& ClassInfo() const;
    static const TClassInfo& StaticClassInfo();
    std::string ClassName() const;

  protected:
    // Called by Assign when this object does not know source: source may copy itself out.
    virtual void AssignTo(TPersistent& dest) const;
};

enum TOperation { opInsert, opRemove };

// Component state flags.
enum TComponentStateFlag : uint32_t {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csDestroying = 1u << 2,
    csDesigning = 1u << 3,
};
using TComponentState = uint32_t;

class TComponent : public TPersistent {
  public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    // Raises EComponentError when the name is not an identifier or another component of the
    // same owner already has it (names compare without regard to case).
    virtual void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return components_; }
    // Takes ownership of component (removing it from its previous owner).
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // The owned component of that name, ignoring case; nullptr when none.
    TComponent* FindComponent(const std::string& name) const;
    // The same, but only when the component is a T (or derives from one).
    template <class T>
    T* FindComponent(const std::string& name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }

    // Asks to be told (Notification opRemove) when component is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDestroying() const { return (state_ & csDestroying) != 0; }
    // Marks the component as being read from a description; Loaded() clears it.
    void BeginLoading() { state_ |= csLoading | csReading; }
    // Runs once the whole description has been read.
    virtual void Loaded();

    // Where a description nests this component: a control takes the parent as its Parent,
    // a menu item joins the enclosing menu. Raises when this component cannot live there.
    virtual void SetParentComponent(TComponent* parent);
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // The components a description nests directly inside this one, in order. For the root:
    // its owned components that have no parent; containers add their own children.
    virtual void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const;

    // Frees the component now; as `delete`, for symmetry with the program's own code.
    void Free() { delete this; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void Notification(TComponent* component, TOperation operation);
    void SetState(TComponentState flags, bool on);
    // Frees every owned component, last created first; containers call it before their own
    // window goes, so no owned control outlives the window it sits in.
    void DestroyComponents();

  private:
    void ReindexName(const std::string& oldName, TComponent* c);

    std::string name_;
    int tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    // Owned names, letter case ignored: handlers find their partner controls by name on every
    // mouse move.
    std::unordered_map<std::string, TComponent*, TextHash, TextEqual> names_;
    std::vector<TComponent*> notifies_;  // both directions, as links
    TComponentState state_ = 0;
};

// ---------------------------------------------------------------------------------------------
// String lists

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void InsertObject(int index, const std::string& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Appends and returns the index the line landed at.
    virtual int Add(const std::string& s);
    virtual int AddObject(const std::string& s, TObject* object);
    // Room for this many lines, so that a long text is not moved each time the list grows.
    virtual void SetCapacity(int) {}
    void AddStrings(const TStrings& other);
    void Append(const std::string& s) { Add(s); }
    void Exchange(int a, int b);
    void Move(int from, int to);

    std::string operator[](int index) const { return Get(index); }
    std::string Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }

    // Case-insensitive search; -1 when absent.
    virtual int IndexOf(const std::string& s) const;
    int IndexOfName(const std::string& name) const;
    int IndexOfObject(const TObject* object) const;

    // Lines joined with CR LF, each line ended by it; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    // Comma separated; items with blanks, commas or quotes are double-quoted.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);
    // name=value lines.
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    std::string Values(const std::string& name) const;
    void SetValues(const std::string& name, const std::string& value);

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }

    void Assign(const TPersistent& source) override;
    bool Equals(const TStrings& other) const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Raised for an index outside the list.
    [[noreturn]] static void IndexError(int index);
    // Called when the list has changed (skipped while updating; EndUpdate calls it once).
    virtual void Changed() {}

  private:
    int updateCount_ = 0;
    bool changedWhileUpdating_ = false;
    friend class TStringList;
    void NoteChanged();
};

class TStringList : public TStrings {
  public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& s) override;
    void InsertObject(int index, const std::string& s, TObject* object) override;
    void Delete(int index) override;
    // Deletes count lines from index on in one step, with one change notice; deleting lines
    // one by one from the front moves all those behind them each time.
    void DeleteRange(int index, int count);
    void Clear() override;
    void SetCapacity(int capacity) override;
    int Add(const std::string& s) override;
    int AddObject(const std::string& s, TObject* object) override;
    int IndexOf(const std::string& s) const override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    // With the list sorted: true and the index when found, else false and the insertion point.
    bool Find(const std::string& s, int& index) const;
    void Sort();
    // When set, the list frees its objects when lines are deleted or the list is destroyed.
    bool OwnsObjects = false;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

  protected:
    void Changed() override;
    int Compare(const std::string& a, const std::string& b) const;

  private:
    struct Item {
        std::string Text;
        TObject* Object = nullptr;
    };
    void Changing();
    void FreeObject(TObject* object);
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

// ---------------------------------------------------------------------------------------------
// Collections: owned items that tell the collection, and through it the owner, when they change.

class TCollection;

class TCollectionItem : public TPersistent {
  public:
    explicit TCollectionItem(TCollection* collection = nullptr);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    int ID() const { return id_; }
    virtual std::string DisplayName() const;

  protected:
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems = false);

  private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
  public:
    using TItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;
    explicit TCollection(TItemFactory factory, TPersistent* owner = nullptr);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Items(int index) const;
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;
    TPersistent* Owner() const { return owner_; }

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    void Assign(const TPersistent& source) override;

    // Told after a change: the item that changed, or nullptr when the whole set changed.
    std::function<void(TCollectionItem* item)> OnUpdate;

  protected:
    virtual void Update(TCollectionItem* item);

  private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item, int index);
    void RemoveItem(TCollectionItem* item);
    void Changed(TCollectionItem* item);

    TItemFactory factory_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

// Item type helper: TCollection items of class T.
template <class T>
TCollection::TItemFactory CollectionItemFactory() {
    return
        [](TCollection* c) -> std::unique_ptr<TCollectionItem> { return std::make_unique<T>(c); };
}
