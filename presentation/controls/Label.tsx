import { styled } from './styled';

/** A caption bound to its field by `htmlFor`; a click on it puts focus into the field. */
export const Label = styled('label', 'label');
