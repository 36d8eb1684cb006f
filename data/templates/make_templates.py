#!/usr/bin/env python3
"""Writes the printout templates of this folder (*.json).

The twelve results templates share one layout and differ in the season and
the units their names stand for; the three diagram templates share the
drawing of the unit. Run it after changing the layout:
    python3 data/templates/make_templates.py
The files it writes are kept in the repository; the build copies them.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

ACCENT = "#1f4e79"
BAND = "#e3ebf4"
GRID = "thin"
# The sheet engine sets the text of a box's last row, and of a row right above
# a shaded bar, this much further from the frame line or the bar under it than
# other texts from their cell's edge (points), so that the row keeps below it
# the room rows keep between them; the row is this much taller, and its text
# stands from the row above as the others do.
FRAME_ROOM = 4.5

# --------------------------------------------------------------- results

RESULT_STYLES = {
    "designer": {"size": 9, "italic": True, "color": "#404040"},
    "heading": {"size": 15, "bold": True, "color": "#ffffff", "fill": ACCENT, "align": "center", "valign": "center"},
    "subheading": {"size": 11, "bold": True, "color": ACCENT, "align": "center", "valign": "center"},
    "caption": {"size": 8, "italic": True, "color": "#595959"},
    "title": {"size": 11, "bold": True, "wrap": True, "valign": "top"},
    "kind": {"size": 10, "bold": True, "color": ACCENT},
    "section": {"size": 11, "bold": True, "color": "#ffffff", "fill": ACCENT, "valign": "center"},
    "group": {"size": 10, "bold": True, "fill": BAND, "valign": "center"},
    "label": {"size": 10},
    "value": {"size": 10, "bold": True, "align": "right"},
    "unit": {"size": 9, "color": "#404040", "align": "left"},
    # Centred under the rows above, clear of the frame line and of the bar below.
    "note": {"size": 8, "italic": True, "color": "#c00000", "align": "center", "valign": "center"},
    "footer": {"size": 7, "italic": True, "color": "#808080", "align": "right", "top": "thin"},
}

SEASONS = {
    "S": {"word": "ΚΑΛΟΚΑΙΡΙΟΥ", "extra_group": "Αναθέρμανση",
          "extra_label": "Ισχύς Αναθέρμανσης", "coil": "Ψυκτική Ισχύς Στοιχείου", "extra_is_load": True},
    "W": {"word": "ΧΕΙΜΩΝΑ", "extra_group": "Ύγρανση",
          "extra_label": "Νερό Υγραντήρων", "coil": "Θερμική Ισχύς Στοιχείου", "extra_is_load": False},
}

# Load unit of each template name: caption and number format.
LOADS = {
    "": ("[Kcal/h]", "#,##0", "[Kcal/Kg]"),
    "Wa": ("[Watts]", "#,##0", "[KJ/Kg]"),
    "Kw": ("[Kw]", "#,##0.000", "[KJ/Kg]"),
    "RT": ("[RT]", "#,##0.000", "[KJ/Kg]"),
    "BTUH": ("[Btu/h]", "#,##0", "[Kcal/Kg]"),
}


def results_template(season, metric, load):
    s = SEASONS[season]
    if metric:
        temp, flow = "[°C]", "[m³/h]"
        load_unit, load_format, enthalpy = LOADS[load]
    else:
        temp, flow = "[°F]", "[CFM]"
        load_unit, load_format, enthalpy = "[Btu/h]", "#,##0", "[Btu/Lb]"
    cells = []

    def cell(at, text=None, style=None, **kw):
        c = {"at": at}
        if text is not None:
            c["text"] = text
        if style:
            c["style"] = style
        c.update(kw)
        cells.append(c)

    def row(r, label, unit, fmt):
        cell(f"A{r}", "    " + label, "label")
        cell(f"B{r}", None, "value", format=fmt)
        cell(f"C{r}", unit, "unit")

    def group(r, text):
        cell(f"A{r}", text, "group")
        cell(f"B{r}", None, "group")
        cell(f"C{r}", None, "group")

    cell("A1", "Μελετητής : ", "designer")
    cell("A2", f"ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ {s['word']}", "heading")
    cell("A3", "Θέμα της Μελέτης :", "caption")
    cell("A4", "", "title")
    cell("A6", "Εποχή και Είδος Επεξεργασίας του Αέρα :", "caption")
    cell("A7", "", "kind")

    cell("A9", "  ΔΕΔΟΜΕΝΑ ΤΗΣ ΜΕΛΕΤΗΣ", "section")
    cell("B9", None, "section")
    cell("C9", None, "section")
    group(11, "  Εξωτερικός Αέρας  (N)")
    row(12, "Θερμοκρασία Ξηρού Θερμομέτρου", temp, "0.0")
    row(13, "Θερμοκρασία Υγρού Θερμομέτρου", temp, "0.0")
    row(14, "Σχετική Υγρασία", "[ % ]", "0.0")
    group(16, "  Αέρας του Χώρου  (X)")
    row(17, "Θερμοκρασία Ξηρού Θερμομέτρου", temp, "0.0")
    row(18, "Θερμοκρασία Υγρού Θερμομέτρου", temp, "0.0")
    row(19, "Σχετική Υγρασία", "[ % ]", "0.0")
    group(21, "  Φορτία του Χώρου και Νωπός Αέρας")
    row(22, "Αισθητό Φορτίο", load_unit, load_format)
    row(23, "Λανθάνον Φορτίο", load_unit, load_format)
    row(24, "Νωπός Αέρας", flow, "#,##0.0")
    cell("A25", "", "note")
    cell("A26", "", "note")

    cell("A27", "  ΑΠΟΤΕΛΕΣΜΑΤΑ", "section")
    cell("B27", None, "section")
    cell("C27", None, "section")
    group(28, "  Σημείο Ανάμιξης  (M)")
    row(29, "Θερμοκρασία Ξηρού Θερμομέτρου", temp, "0.0")
    row(30, "Θερμοκρασία Υγρού Θερμομέτρου", temp, "0.0")
    row(31, "Ενθαλπία", enthalpy, "0.00")
    group(33, "  Αέρας μετά το Στοιχείο  (T)")
    row(34, "Θερμοκρασία Ξηρού Θερμομέτρου", temp, "0.0")
    row(35, "Θερμοκρασία Υγρού Θερμομέτρου", temp, "0.0")
    row(36, "Ενθαλπία", enthalpy, "0.00")
    group(37, "  Νωπός Αέρας")
    row(38, "Παροχή Νωπού Αέρα", flow, "#,##0")
    row(39, "Αισθητό Φορτίο Νωπού Αέρα", load_unit, load_format)
    row(40, "Λανθάνον Φορτίο Νωπού Αέρα", load_unit, load_format)
    group(41, "  " + s["extra_group"])
    if s["extra_is_load"]:
        row(42, s["extra_label"], load_unit, load_format)
    else:
        row(42, s["extra_label"], "[Kg/h]", "#,##0.00")
    group(43, "  Αέρας Προσαγωγής  (S)")
    row(44, "Θερμοκρασία Ξηρού Θερμομέτρου", temp, "0.0")
    row(45, "Θερμοκρασία Υγρού Θερμομέτρου", temp, "0.0")
    cell("A46", "", "note")
    row(47, "Παροχή Αέρα Προσαγωγής", flow, "#,##0")
    group(48, "  Ισχύς της Μονάδας")
    row(49, s["coil"], load_unit, load_format)
    cell("A51", "Vantora  —  Ψυχρομετρικοί Υπολογισμοί Κλιματιστικής Μονάδας", "footer")
    cell("B51", None, "footer")
    cell("C51", None, "footer")

    # Row 49, the last of the results' box, has the frame's room below its
    # text; the gap under the box gives it back. The rows right above a bar
    # (the designer's over the heading, 36, 40, 42 and 47 over their group's)
    # have the same room below their texts, and a gap above a bar (8, 15, 20,
    # 32) is that room and no more; the heading, the title, the section bars
    # and the footer give the rest back, so the page keeps its height.
    rows = {"1": 14 + FRAME_ROOM, "2": 26, "3": 13, "4": 28.5, "5": 6, "6": 13, "7": 16, "8": FRAME_ROOM,
            "9": 18, "10": 6, "15": FRAME_ROOM, "20": FRAME_ROOM, "27": 18, "32": FRAME_ROOM,
            "49": 15 + FRAME_ROOM, "50": 10 - FRAME_ROOM, "51": 12}
    for r in (36, 40, 42, 47):
        rows[str(r)] = 15 + FRAME_ROOM
    for r in (11, 16, 21, 28, 33, 37, 41, 43, 48):
        rows[str(r)] = 17
    return {
        "page": {"size": "A4", "orientation": "portrait", "margins": [18, 15, 18, 12], "center": True},
        "font": {"family": "Liberation Sans", "size": 10},
        "columns": {"A": 58, "B": 14, "C": 12},
        "rows": rows,
        "styles": RESULT_STYLES,
        "cells": cells,
        "merges": ["A2:C2", "A4:C4", "A7:C7", "A25:C25", "A26:C26", "A46:C46", "A51:C51"],
        "boxes": [{"range": "A11:C26", "weight": "thin"}, {"range": "A28:C49", "weight": "thin"}],
    }


RESULTS = {
    "VK_PS_MS": ("S", True, ""), "VK_PS_MSWa": ("S", True, "Wa"), "VK_PS_MSKw": ("S", True, "Kw"),
    "VK_PS_MSRT": ("S", True, "RT"), "VK_PS_MSBTUH": ("S", True, "BTUH"),
    "VK_PS_MW": ("W", True, ""), "VK_PS_MWWa": ("W", True, "Wa"), "VK_PS_MWKw": ("W", True, "Kw"),
    "VK_PS_MWRT": ("W", True, "RT"), "VK_PS_MWBTUH": ("W", True, "BTUH"),
    "VK_PS_ES": ("S", False, ""), "VK_PS_EW": ("W", False, ""),
}

# --------------------------------------------------------------- diagrams

DIAGRAM_STYLES = {
    "heading": {"size": 15, "bold": True, "color": "#ffffff", "fill": ACCENT, "align": "center", "valign": "center"},
    "designer": {"size": 9, "italic": True, "color": "#404040"},
    "caption": {"size": 8, "italic": True, "color": "#595959"},
    "title": {"size": 11, "bold": True},
    "pointhead": {"size": 9, "bold": True, "color": "#ffffff", "fill": ACCENT, "align": "center", "valign": "center"},
    "label": {"size": 9, "italic": True, "color": "#404040", "align": "center", "fill": BAND},
    "value": {"size": 11, "bold": True, "align": "center", "format": "0.0", "fill": BAND},
    "enthalpy": {"size": 11, "bold": True, "align": "center", "format": "#,##0.000", "fill": BAND},
    "unit": {"size": 8, "color": "#404040", "align": "center", "fill": BAND},
    "footer": {"size": 7, "italic": True, "color": "#808080", "align": "right"},
}

# name: (heading, element after the coil or None, coil text, points {letter: (db col, wb col)})
DIAGRAMS = {
    "W_HU": ("ΣΧΗΜΑΤΙΚΗ ΔΙΑΤΑΞΗ ΘΕΡΜΟΚΡΑΣΙΩΝ  —  ΧΕΙΜΩΝΑΣ", "Υγραντήρες", "Στοιχείο Θέρμανσης",
             {"M": ("B", "D"), "T": ("H", "J"), "S": ("N", "P")}),
    "S_RY": ("ΣΧΗΜΑΤΙΚΗ ΔΙΑΤΑΞΗ ΘΕΡΜΟΚΡΑΣΙΩΝ  —  ΚΑΛΟΚΑΙΡΙ", "Αναθέρμανση", "Στοιχείο Ψύξης",
             {"M": ("B", "D"), "T": ("H", "J"), "S": ("N", "P")}),
    "S_RN": ("ΣΧΗΜΑΤΙΚΗ ΔΙΑΤΑΞΗ ΘΕΡΜΟΚΡΑΣΙΩΝ  —  ΚΑΛΟΚΑΙΡΙ", None, "Στοιχείο Ψύξης",
             {"M": ("E", "G"), "T": ("K", "M")}),
}

POINT_NAMES = {"M": "Ανάμιξη", "T": "Έξοδος Στοιχείου", "S": "Προσαγωγή"}


def col(letter):
    return ord(letter) - ord("A") + 1


def diagram_template(name):
    heading, extra, coil_text, points = DIAGRAMS[name]
    cells = [
        {"at": "A1", "text": heading, "style": "heading"},
        {"at": "B3", "text": "Μελετητής : ", "style": "designer"},
        {"at": "B5", "text": "Θέμα της Μελέτης :", "style": "caption"},
        {"at": "B6", "text": "", "style": "title"},
        {"at": "A28", "text": "Vantora  —  Σχηματική Διάταξη Θερμοκρασιών της Κλιματιστικής Μονάδας", "style": "footer"},
    ]
    merges = ["A1:R1", "A28:R28"]
    boxes = []
    drawings = []
    line = "#1f1f1f"
    # The casing of the unit: rows 9 to 15, from column A's middle to column R.
    top, bottom, mid = 9.6, 15.4, 12.5
    left = 1.55
    last_wb = col(list(points.values())[-1][1])
    # The fan, a circle of 44 points (columns are 37.5 points wide, rows 15
    # high), closes the casing.
    fx1 = last_wb + 1.1
    fx2 = fx1 + 44 / 37.5
    ry = 22 / 15.0
    right = fx2 + 0.2
    drawings.append({"box": [left, top, right, bottom], "width": 1.6, "color": line, "fill": "#f7f9fb", "radius": 3})
    # Inlets: fresh air from above, return air from below, into the mixing box.
    m_db, m_wb = points["M"]
    mix_right = (col(m_db) + col(m_wb) + 1) / 2.0 - 0.65
    drawings.append({"line": [mix_right, top, mix_right, bottom], "width": 1.0, "color": line, "dash": True})
    inlet = left + 0.3
    drawings.append({"arrow": [inlet, 7.6, inlet, top + 0.15], "width": 1.6, "color": "#2e75b6"})
    drawings.append({"text": "Νωπός Αέρας", "rect": [inlet + 0.1, 7.5, inlet + 2.6, 8.9], "size": 8, "italic": True,
                     "align": "left", "color": "#2e75b6"})
    drawings.append({"arrow": [inlet, 17.0, inlet, bottom + 0.15], "width": 1.6, "color": "#7f7f7f"})
    drawings.append({"text": "Ανακυκλοφορία", "rect": [inlet + 0.1, 15.9, inlet + 2.6, 17.0], "size": 8,
                     "italic": True, "align": "left", "color": "#7f7f7f"})
    drawings.append({"text": "Κιβώτιο Ανάμιξης", "rect": [left + 0.05, top + 0.6, mix_right - 0.05, mid - 0.3],
                     "size": 8, "bold": True, "color": line})

    def element(x1, x2, text, fill, hatch):
        drawings.append({"box": [x1, top + 0.5, x2, bottom - 0.5], "width": 1.2, "color": line, "fill": fill})
        if hatch:
            steps = 6
            for i in range(steps + 1):
                x = x1 + (x2 - x1) * i / steps
                drawings.append({"line": [x, top + 0.5, x, bottom - 0.5], "width": 0.5, "color": "#5a5a5a"})
        drawings.append({"text": text, "rect": [x1 - 0.6, bottom + 0.05, x2 + 0.6, bottom + 1.3], "size": 8,
                         "bold": True, "color": line})

    ordered = list(points.items())
    # The coil between M and T, the extra element between T and S, the fan last.
    m_wb = col(ordered[0][1][1])
    t_db = col(ordered[1][1][0])
    element(m_wb + 1.25, t_db - 0.25, coil_text, "#d9e7f5" if name.startswith("S") else "#fbe3d6", True)
    if extra:
        t_wb = col(ordered[1][1][1])
        s_db = col(ordered[2][1][0])
        if extra == "Υγραντήρες":
            x1, x2 = t_wb + 1.35, s_db - 0.35
            drawings.append({"box": [x1, top + 0.5, x2, bottom - 0.5], "width": 1.2, "color": line, "fill": "#e2f0d9"})
            for i in range(4):
                y = top + 1.0 + i * 0.95
                drawings.append({"ellipse": [x1 + 0.25, y, x1 + 0.55, y + 0.5], "width": 0.6, "color": "#2e75b6",
                                 "fill": "#9dc3e6"})
                drawings.append({"ellipse": [x2 - 0.55, y + 0.6, x2 - 0.25, y + 1.1], "width": 0.6,
                                 "color": "#2e75b6", "fill": "#9dc3e6"})
            drawings.append({"text": extra, "rect": [x1 - 0.6, bottom + 0.05, x2 + 0.6, bottom + 1.3], "size": 8,
                             "bold": True, "color": line})
        else:
            element(t_wb + 1.35, s_db - 0.35, extra, "#fbe3d6", True)
    # The fan: a circle with its blades, then the supply air leaving.
    drawings.append({"ellipse": [fx1, mid - ry, fx2, mid + ry], "width": 1.2, "color": line, "fill": "#ffffff"})
    for a, b in ((0.3, 0.7), (0.7, 0.3)):
        drawings.append({"line": [fx1 + (fx2 - fx1) * a, mid - ry * 0.6, fx1 + (fx2 - fx1) * b, mid + ry * 0.6],
                         "width": 0.8, "color": line})
    drawings.append({"ellipse": [(fx1 + fx2) / 2 - 0.08, mid - 0.2, (fx1 + fx2) / 2 + 0.08, mid + 0.2],
                     "width": 0.8, "color": line, "fill": line})
    drawings.append({"text": "Ανεμιστήρας", "rect": [fx1 - 0.8, bottom + 0.05, fx2 + 0.6, bottom + 1.3],
                     "size": 8, "bold": True, "color": line})
    drawings.append({"arrow": [right, mid, right + 0.9, mid], "width": 2.0, "color": "#2e75b6"})
    drawings.append({"text": "Προσαγωγή", "rect": [right + 0.05, mid + 0.25, right + 1.5, mid + 1.4], "size": 8,
                     "italic": True, "color": "#2e75b6"})
    # The air path through the unit.
    drawings.append({"line": [mix_right, mid, fx1, mid], "width": 0.8, "color": "#9e9e9e", "dash": True})

    for letter, (db, wb) in ordered:
        c1, c2 = col(db), col(wb)
        centre = (c1 + c2 + 1) / 2.0
        # The point on the air path, its letter, and a leader down to its values.
        drawings.append({"ellipse": [centre - 0.32, mid - 0.55, centre + 0.32, mid + 0.55], "width": 1.4,
                         "color": ACCENT, "fill": "#ffffff"})
        drawings.append({"text": letter, "rect": [centre - 0.32, mid - 0.55, centre + 0.32, mid + 0.55],
                         "size": 11, "bold": True, "color": ACCENT})
        drawings.append({"line": [centre, mid + 0.55, centre, 17.0], "width": 0.7, "color": ACCENT, "dash": True})
        head = f"{db}17:{wb}17"
        # Each point's values in a panel of three columns: DB, (gap), WB.
        cells += [
            {"at": f"{db}17", "text": f"{letter} — {POINT_NAMES[letter]}", "style": "pointhead"},
            {"at": f"{db}18", "style": "value"}, {"at": f"{wb}18", "style": "value"},
            {"at": f"{db}19", "text": "[ °C ]", "style": "unit"}, {"at": f"{wb}19", "text": "[ °C ]", "style": "unit"},
            {"at": f"{chr(ord(db) + 1)}18", "text": "", "style": "value"},
            {"at": f"{chr(ord(db) + 1)}19", "text": "", "style": "unit"},
            {"at": f"{db}20", "text": "Tdb", "style": "label"}, {"at": f"{chr(ord(db) + 1)}20", "style": "label"},
            {"at": f"{wb}20", "text": "Twb", "style": "label"},
            {"at": f"{db}24", "text": "h =", "style": "label", "align": "right", "valign": "center"},
            {"at": f"{chr(ord(db) + 1)}24", "style": "label"},
            {"at": f"{wb}24", "style": "label"},
            {"at": f"{wb}25", "style": "enthalpy"},
            {"at": f"{wb}26", "text": "[Kcal/Kg]", "style": "unit"},
        ]
        merges += [head, f"{db}24:{chr(ord(db) + 1)}26"]
        boxes += [{"range": f"{db}17:{wb}20", "weight": "medium"}, {"range": f"{db}24:{wb}26", "weight": "medium"}]
        for c in (db, chr(ord(db) + 1)):
            for r in (25, 26):
                cells.append({"at": f"{c}{r}", "style": "label"})
    # Rows 20 and 26 are the last of the points' boxes: the frame's room below their texts.
    rows = {"1": 28, "2": 8, "3": 14, "4": 6, "5": 12, "6": 18, "7": 12, "17": 18, "18": 20, "19": 13,
            "20": 13 + FRAME_ROOM, "21": 8, "22": 8, "23": 8, "24": 8, "25": 20, "26": 13 + FRAME_ROOM, "27": 16,
            "28": 12}
    columns = {"A": 9}
    for c in range(ord("B"), ord("S") + 1):
        columns[chr(c)] = 6.4
    # The middle column of each point's panel is wider, for its heading.
    for letter, (db, wb) in ordered:
        columns[chr(ord(db) + 1)] = 8
    columns["S"] = 6
    return {
        "page": {"size": "A4", "orientation": "landscape", "margins": [15, 15, 15, 12], "center": True},
        "font": {"family": "Liberation Sans", "size": 10},
        "columns": columns,
        "rows": rows,
        "styles": DIAGRAM_STYLES,
        "cells": cells,
        "merges": merges,
        "boxes": boxes,
        "drawings": drawings,
    }


def write(name, template):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for name, args in RESULTS.items():
        write(name, results_template(*args))
    for name in DIAGRAMS:
        write(name, diagram_template(name))


if __name__ == "__main__":
    main()
