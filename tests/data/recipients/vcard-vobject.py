# Writes vcard-vobject.vcf with python3-vobject (Debian 0.9.6.1): the reader's test fixture of a real writer.
import vobject
out = []
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Müller-Lüdenscheidt', given='Jürgen', additional='Hans', prefix='Dr.', suffix='MdB')
c.add('fn').value = 'Dr. Jürgen Hans Müller-Lüdenscheidt MdB'
c.add('title').value = 'Leiter des Einkaufs für die Filialen in Süddeutschland, Österreich und der Schweiz, Stellvertreter'
c.add('org').value = ['Bäckerei Größe GmbH', 'Einkauf; Süd']
e = c.add('email'); e.value = 'j.mueller@example.de'; e.type_param = 'INTERNET'
e = c.add('email'); e.value = 'juergen@groesse.example'; e.type_paramlist = ['INTERNET', 'pref']
c.add('note').value = 'Ein langer Vermerk, der über die fünfundsiebzig Zeichen einer Zeile hinausgeht und darum gefaltet wird.'
c.add('photo').value = bytes(range(256)) * 8; c.photo.encoding_param = 'b'; c.photo.type_param = 'PNG'
out.append(c.serialize())
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Zoë', given='Anaïs')
c.add('fn').value = 'Anaïs Zoë'
c.add('email').value = 'anais@example.fr'
out.append(c.serialize())
# Run in tests/data/recipients: /usr/bin/python3 vcard-vobject.py
open('vcard-vobject.vcf', 'w', newline='').write(''.join(out))
