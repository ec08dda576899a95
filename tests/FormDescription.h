#pragma once
// A window description read as text, for tests that check what it holds: each component with
// its class, properties and event bindings, in its parent's tree.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace form_description {

struct Node {
    std::string Name, Class;
    std::map<std::string, std::string> Props;
    std::vector<std::pair<std::string, std::string>> Events;  // event, handler
    Node* Parent = nullptr;
    std::vector<std::unique_ptr<Node>> Children;
};

inline std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

inline std::unique_ptr<Node> Parse(const std::string& text) {
    std::unique_ptr<Node> root;
    std::vector<Node*> stack;
    std::istringstream in(text);
    std::string line;
    bool inList = false;        // an item list: ( ... )
    bool inCollection = false;  // collection items: < item ... end >
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (inList) {
            if (line == ")") inList = false;
            continue;
        }
        if (inCollection) {
            // The list closes on a line of its own or on its last item's "end>".
            if (line == ">" || line == "end>") inCollection = false;
            continue;
        }
        if (line.rfind("object ", 0) == 0) {
            auto node = std::make_unique<Node>();
            size_t colon = line.find(':');
            node->Name = Trim(line.substr(7, colon - 7));
            node->Class = Trim(line.substr(colon + 1));
            Node* raw = node.get();
            if (stack.empty()) {
                root = std::move(node);
            } else {
                raw->Parent = stack.back();
                stack.back()->Children.push_back(std::move(node));
            }
            stack.push_back(raw);
        } else if (line == "end") {
            stack.pop_back();
        } else {
            size_t eq = line.find(" = ");
            if (eq == std::string::npos || stack.empty()) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 3);
            if (value == "(") inList = true;
            if (value == "<") inCollection = true;
            if (key.rfind("On", 0) == 0 && key.find('.') == std::string::npos)
                stack.back()->Events.emplace_back(key, value);
            else
                stack.back()->Props[key] = value;
        }
    }
    return root;
}

inline void Walk(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (auto& c : n->Children) Walk(c.get(), out);
}

}  // namespace form_description
