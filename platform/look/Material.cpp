/*
 * Holds properties in three lists of name and value pairs, one per value type, each searched from
 * the front. Setters overwrite or append an entry and then raise version_; getters fall back to a
 * default and add nothing. The lists are independent, so one name can exist as both a colour and a
 * float.
 */
#include "platform/look/Material.h"

#include <algorithm>

namespace sd {

namespace {
// V deduces as const when a const getter calls this, so one template serves reading and writing.
template <class V>
auto findProp(V& props, std::string_view name) {
    return std::find_if(props.begin(), props.end(), [&](const auto& p) { return p.first == name; });
}

template <class V, class T>
void put(V& props, std::string_view name, T value) {
    auto it = findProp(props, name);
    if (it == props.end())
        props.emplace_back(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}
}  // namespace

Material::Material(std::string n) : name(std::move(n)) {
    colors_.emplace_back("_Color", Color::white());
    colors_.emplace_back("_EmissionColor", Color::black());
}

Material::Material(std::string n, Color color) : Material(std::move(n)) {
    // Relies on the delegated constructor adding "_Color" first.
    colors_[0].second = color;
}

bool Material::hasProperty(std::string_view property) const {
    return findProp(colors_, property) != colors_.end() ||
           findProp(floats_, property) != floats_.end() ||
           findProp(textures_, property) != textures_.end();
}

void Material::setColor(std::string_view property, Color c) {
    put(colors_, property, c);
    ++version_;
}

Color Material::getColor(std::string_view property) const {
    auto it = findProp(colors_, property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::setFloat(std::string_view property, float v) {
    put(floats_, property, v);
    ++version_;
}

float Material::getFloat(std::string_view property) const {
    auto it = findProp(floats_, property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setTexture(std::string_view property, TexturePtr t) {
    // A null texture is stored like any other, so hasProperty then reports true while getTexture
    // returns null.
    put(textures_, property, std::move(t));
    ++version_;
}

TexturePtr Material::getTexture(std::string_view property) const {
    auto it = findProp(textures_, property);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace sd
