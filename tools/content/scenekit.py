"""Small builders for scene and template JSON, shared by the content generators.

Each builder returns plain dicts in the scene format of docs/scene-format.md, so a generator
composes objects as nested calls and writes them with `write_json`. Numbers are rounded to four
decimals so the files stay readable and stable.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def _clean(value):
    if isinstance(value, float):
        r = round(value, 4)
        return int(r) if r == int(r) else r
    if isinstance(value, (list, tuple)):
        return [_clean(v) for v in value]
    if isinstance(value, dict):
        return {k: _clean(v) for k, v in value.items()}
    return value


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(_clean(doc), ensure_ascii=False, indent=1))
        f.write("\n")


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, active=None, tag=None,
        template=None):
    """One object entry; empty parts are left out."""
    o = {"name": name}
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def asset(name):
    return {"asset": name}


def material(name):
    return asset("material/" + name)


def mesh(name, kind, mat, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, shadow=False, children=None,
         extra=None):
    """A part drawn as one primitive in one material."""
    components = [comp("MeshRenderer", mesh=kind, material=material(mat), castShadow=shadow)]
    if extra:
        components.extend(extra)
    return obj(name, components, children, position=position, rotation=rotation, scale=scale)


def template_doc(root):
    return {"format": "lumopark-template", "version": 1, "object": root}


def scene_doc(name, objects, assets=None, templates=None):
    doc = {"format": "lumopark-scene", "version": 1, "name": name, "objects": objects}
    if assets:
        doc["assets"] = assets
    if templates:
        doc["templates"] = templates
    return doc


# --- user interface --------------------------------------------------------------------------------

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                pivot=list(pivot), anchoredPosition=list(pos), sizeDelta=list(size))


def fill_rect(inset=0):
    """A rectangle filling its parent, `inset` units in from each edge."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def ui(name, rect_component, components=None, children=None, active=None, scale=None):
    return obj(name, [rect_component] + (components or []), children, active=active, scale=scale)


def image(colour="#FFFFFFFF", sprite=None, raycast=None):
    c = comp("Image", color=colour)
    if sprite:
        c["sprite"] = asset("sprite/" + sprite)
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def label(text, size, colour="#FFFFFFFF", align="MiddleCenter"):
    return comp("Text", text=text, fontSize=size, color=colour, alignment=align)


def text_ui(name, text, size, rect_component=None, colour="#FFFFFFFF", align="MiddleCenter", active=None):
    return ui(name, rect_component or fill_rect(), [label(text, size, colour, align)], active=active)


def button(name, rect_component, colour, children=None, sprite="button", active=None):
    """A tinted button drawn with the button sprite; it is its own target graphic."""
    return ui(name, rect_component, [image(colour, sprite), comp("Button", targetGraphic=ref("."))], children,
              active=active)


def panel(name, rect_component, colour="#FFFFFFFF", children=None, active=None, sprite="panel", scale=None):
    return ui(name, rect_component, [image(colour, sprite)], children, active=active, scale=scale)


def canvas(name, children, components=None, sorting=0):
    return obj(name, [comp("Canvas", referenceResolution=[1080, 1920], sortingOrder=sorting)] + (components or []),
               children)
